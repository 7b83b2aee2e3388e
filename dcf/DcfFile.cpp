#include "DcfFile.h"

#include "common/Sha256.h"

FileBytes ReadDcfFile(const std::filesystem::path& path) {
    return ReadRegularFile(path, kDcfSizeLimit);
}

DcfFileSections ReadDcfFileSections(const std::filesystem::path& path, const DcfInterest& interest,
                                    DcfDigest digest) {
    DcfDocument::PieceReader reader(interest);
    Sha256 sha256;
    DcfFileSections read;
    read.file = ReadRegularFileInPieces(path, kDcfSizeLimit, [&](std::string_view piece) {
        reader.Feed(piece);
        if (digest == DcfDigest::Sha256) {
            sha256.Feed(piece);
        }
    });
    if (read.file.outcome != ReadOutcome::Read) {
        return read;
    }
    if (digest == DcfDigest::Sha256) {
        read.sha256 = sha256.HexDigest();
    }
    if (reader.Finish()) {
        const FileBytes again = ReadRegularFileInPieces(
            path, kDcfSizeLimit, [&reader](std::string_view piece) { reader.FeedAgain(piece); });
        if (again.outcome != ReadOutcome::Read || again.stamp != read.file.stamp) {
            read.file = {ReadOutcome::Refused, {}, FileProblem::Changed, {}};
            return read;
        }
    }
    read.document.emplace(reader.Document());
    return read;
}

// Stale temporary files are the settings file's concern: in a folder of configuration files, a
// name that looks like one may be the user's own.

FileProblem WriteDcfFile(const std::filesystem::path& path, const FileContent& text,
                         const FileAsRead& read) {
    WriteRules rules;
    rules.created = kNewDcfPermissions;
    rules.read = read;
    rules.removeStaleTemporaries = false;
    return ReplaceFileContent(path, text, rules);
}

FileProblem WriteDcfOutput(const std::filesystem::path& path, const FileContent& text,
                           std::filesystem::perms created) {
    WriteRules rules;
    rules.created = created;
    rules.removeStaleTemporaries = false;
    rules.ownFileOnly = true;
    return ReplaceFileContent(path, text, rules);
}
