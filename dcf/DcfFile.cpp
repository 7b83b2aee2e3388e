#include "DcfFile.h"

FileBytes ReadDcfFile(const std::filesystem::path& path) {
    return ReadRegularFile(path, kDcfSizeLimit);
}

// Stale temporary files are the settings file's concern: in a folder of configuration files, a
// name that looks like one may be the user's own.

FileProblem WriteDcfFile(const std::filesystem::path& path, std::string_view text,
                         const FileAsRead& read) {
    WriteRules rules;
    rules.created = kNewDcfPermissions;
    rules.read = read;
    rules.removeStaleTemporaries = false;
    return ReplaceFileContent(path, text, rules);
}

FileProblem WriteDcfOutput(const std::filesystem::path& path, std::string_view text,
                           std::filesystem::perms created) {
    WriteRules rules;
    rules.created = created;
    rules.removeStaleTemporaries = false;
    rules.ownFileOnly = true;
    return ReplaceFileContent(path, text, rules);
}
