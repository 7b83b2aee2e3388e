#include "DcfFile.h"

FileBytes ReadDcfFile(const std::filesystem::path& path) {
    return ReadRegularFile(path, kDcfSizeLimit);
}

DcfFileSections ReadDcfFileSections(const std::filesystem::path& path,
                                    const DcfInterest& interest) {
    DcfDocument::PieceReader reader(interest);
    DcfFileSections read;
    read.file = ReadRegularFileInPieces(path, kDcfSizeLimit,
                                        [&reader](std::string_view piece) { reader.Feed(piece); });
    if (read.file.outcome != ReadOutcome::Read) {
        return read;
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
