#include "DcfFile.h"

#include "common/Sha256.h"

#include <algorithm>
#include <system_error>

bool IsDcfFileName(const std::filesystem::path& path) {
    std::string extension;
    for (const char8_t c : path.extension().u8string()) {
        extension +=
            c >= u8'A' && c <= u8'Z' ? static_cast<char>(c - u8'A' + u8'a') : static_cast<char>(c);
    }
    return extension == ".dcf" || extension == ".eds";
}

std::vector<std::filesystem::path> NetworkFiles(std::span<const std::filesystem::path> operands) {
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& operand : operands) {
        std::error_code error;
        if (!std::filesystem::is_directory(operand, error)) {
            files.push_back(operand);
            continue;
        }
        std::vector<std::filesystem::path> inFolder;
        for (const auto& entry : std::filesystem::directory_iterator(operand, error)) {
            if (entry.is_regular_file(error) && IsDcfFileName(entry.path())) {
                inFolder.push_back(entry.path());
            }
        }
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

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
