#include "DcfFile.h"

#include "files/SafeFile.h"

std::optional<std::string> ReadDcfFile(const std::filesystem::path& path) {
    FileBytes file = ReadRegularFile(path, kDcfSizeLimit);
    if (file.outcome != ReadOutcome::Read) {
        return std::nullopt;
    }
    return std::move(file.bytes);
}

bool WriteDcfFile(const std::filesystem::path& path, std::string_view text,
                  std::filesystem::perms created) {
    return ReplaceFileContent(path, text, created);
}
