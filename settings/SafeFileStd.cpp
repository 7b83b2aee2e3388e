// File access for systems without POSIX calls (Windows), with the standard library alone. It keeps
// the same rules as far as the library can express them: only a regular file is read or written,
// a symbolic link at the path is refused, and a write goes to a new file renamed over the old one.
// The library cannot create a file exclusively or sync it, so the new file gets a random name and
// its content reaches the disk when the system pleases.

#include "SafeFile.h"

#include <cstdint>
#include <fstream>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

/// Every user of the machine must be able to save into the one shared file.
constexpr fs::perms kSharedFilePerms = fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::group_write |
                                       fs::perms::others_read | fs::perms::others_write;

constexpr int kNameAttempts = 16;

fs::path FreshNameBeside(const fs::path& path) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        fs::path name = path;
        name += "." + std::to_string(random());
        std::error_code error;
        if (!fs::exists(fs::symlink_status(name, error))) {
            return name;
        }
    }
    return {};
}

/// An existing file may be written over only when it is a regular file the caller may write.
bool MayWrite(const fs::path& path, const fs::file_status& status) {
    if (!fs::exists(status)) {
        return true;
    }
    // Opening for update neither creates nor truncates; it fails on a read-only file.
    return fs::is_regular_file(status) &&
           std::fstream(path, std::ios::in | std::ios::out | std::ios::binary).is_open();
}

} // namespace

FileBytes ReadRegularFile(const fs::path& path, std::size_t limit) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found) {
        return {ReadOutcome::Missing, {}};
    }
    if (error || !fs::is_regular_file(status) || fs::file_size(path, error) > limit || error) {
        return {ReadOutcome::Refused, {}};
    }
    // One byte more than the limit is asked for, so that a file grown since is noticed.
    std::ifstream in(path, std::ios::binary);
    FileBytes result{ReadOutcome::Read, std::string(limit + 1, '\0')};
    in.read(result.bytes.data(), static_cast<std::streamsize>(result.bytes.size()));
    if (in.bad() || !in.eof()) {
        return {ReadOutcome::Refused, {}};
    }
    result.bytes.resize(static_cast<std::size_t>(in.gcount()));
    return result;
}

bool ReplaceFileContent(const fs::path& path, std::string_view bytes) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if ((error && status.type() != fs::file_type::not_found) || !MayWrite(path, status)) {
        return false;
    }
    const std::optional<fs::path> temporary = WriteTemporaryBeside(path, bytes);
    if (!temporary) {
        return false;
    }
    fs::rename(*temporary, path, error);
    if (error) {
        fs::remove(*temporary, error);
        return false;
    }
    return true;
}

std::optional<fs::path> WriteTemporaryBeside(const fs::path& path, std::string_view bytes) {
    const fs::path name = FreshNameBeside(path);
    if (name.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(name, error);
            return std::nullopt;
        }
    }
    fs::permissions(name, kSharedFilePerms, fs::perm_options::replace, error);
    if (error) {
        fs::remove(name, error);
        return std::nullopt;
    }
    return name;
}
