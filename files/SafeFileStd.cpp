// File access for systems without POSIX calls (Windows), with the standard library alone. It keeps
// the same rules as far as the library can express them: only a regular file with one name is read
// or written, a symbolic link at the path is refused, and a write goes to a new file renamed over
// the old one. The library cannot create a file exclusively or sync it, so the new file gets a
// random name and its content reaches the disk when the system pleases. Nor can it tell a file's
// owner: a stale temporary file is removed where the system lets the caller remove it.

#include "SafeFile.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 16;
constexpr std::string_view kNameCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";

std::string RandomCharacters() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kNameCharacters.size() - 1);
    std::string characters(kTemporaryRandomLength, ' ');
    for (char& c : characters) {
        c = kNameCharacters[pick(random)];
    }
    return characters;
}

fs::path FreshNameBeside(const fs::path& path) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        fs::path name = path;
        name += std::string(kTemporaryMarker) + RandomCharacters();
        std::error_code error;
        if (!fs::exists(fs::symlink_status(name, error))) {
            return name;
        }
    }
    return {};
}

/// A second name may be another file of the user's linked here to have its content copied. No
/// name at all is a file that another copy of the program has just replaced.
bool IsOwnRegularFile(const fs::path& path, const fs::file_status& status) {
    std::error_code error;
    return fs::is_regular_file(status) && fs::hard_link_count(path, error) <= 1 && !error;
}

/// An existing file may be written over only when it is a regular file the caller may write.
bool MayWrite(const fs::path& path, const fs::file_status& status) {
    if (!fs::exists(status)) {
        return true;
    }
    // Opening for update neither creates nor truncates; it fails on a read-only file.
    return IsOwnRegularFile(path, status) &&
           std::fstream(path, std::ios::in | std::ios::out | std::ios::binary).is_open();
}

bool IsStaleTemporary(const fs::directory_entry& entry) {
    std::error_code error;
    const auto age = fs::file_time_type::clock::now() - entry.last_write_time(error);
    return !error && entry.is_regular_file(error) && !entry.is_symlink(error) &&
           age > std::chrono::seconds(kStaleTemporarySeconds);
}

void RemoveStaleTemporaries(const fs::path& path) {
    std::error_code error;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string fileName = path.filename().string();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (IsTemporaryNameOf(it->path().filename().string(), fileName) && IsStaleTemporary(*it)) {
            fs::remove(it->path(), error);
            error.clear();
        }
    }
}

/// The bits a replacing file takes over from the file it replaces.
fs::perms PermissionsFor(const fs::file_status& status, fs::perms created) {
    return fs::exists(status) ? status.permissions() & fs::perms::all : created;
}

bool WriteNewFile(const fs::path& name, std::string_view bytes, fs::perms permissions) {
    std::error_code error;
    {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(name, error);
            return false;
        }
    }
    fs::permissions(name, permissions, fs::perm_options::replace, error);
    if (error) {
        fs::remove(name, error);
        return false;
    }
    return true;
}

std::optional<fs::path> WriteTemporary(const fs::path& path, std::string_view bytes,
                                       fs::perms permissions) {
    fs::path name = FreshNameBeside(path);
    if (name.empty() || !WriteNewFile(name, bytes, permissions)) {
        return std::nullopt;
    }
    return name;
}

} // namespace

FileBytes ReadRegularFile(const fs::path& path, std::size_t limit) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found) {
        return {ReadOutcome::Missing, {}};
    }
    if (error || !IsOwnRegularFile(path, status) || fs::file_size(path, error) > limit || error) {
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

bool ReplaceFileContent(const fs::path& path, std::string_view bytes, fs::perms created) {
    RemoveStaleTemporaries(path);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if ((error && status.type() != fs::file_type::not_found) || !MayWrite(path, status)) {
        return false;
    }
    const std::optional<fs::path> temporary =
        WriteTemporary(path, bytes, PermissionsFor(status, created));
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
    return WriteTemporary(path, bytes, kSharedFilePermissions);
}
