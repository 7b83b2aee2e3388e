// File access for systems without POSIX calls (Windows), with the standard library alone. It keeps
// the same rules as far as the library can express them: only a regular file with one name is read
// or written, a symbolic link at the path is refused, and a write goes to a new file renamed over
// the old one. The library cannot create a file exclusively or sync it, so the new file gets a
// random name and its content reaches the disk when the system pleases. Nor can it tell a file's
// owner: a stale temporary file is removed where the system lets the caller remove it, an output
// is not checked for its owner, and a replaced file gets the caller's.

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
FileProblem ProblemOfFile(const fs::path& path, const fs::file_status& status) {
    std::error_code error;
    if (!fs::is_regular_file(status)) {
        return FileProblem::NotRegular;
    }
    return fs::hard_link_count(path, error) <= 1 && !error ? FileProblem::None
                                                           : FileProblem::SecondName;
}

/// The library knows no device or file number: the size and the time of the last write stand in.
FileStamp StampOf(const fs::path& path) {
    std::error_code error;
    const auto modified = fs::last_write_time(path, error).time_since_epoch();
    const std::uintmax_t size = fs::file_size(path, error);
    return {0, 0, error ? 0 : static_cast<std::uint64_t>(size),
            std::chrono::duration_cast<std::chrono::nanoseconds>(modified).count()};
}

/// An existing file may be written over only when it is a regular file the caller may write.
FileProblem MayWrite(const fs::path& path, const fs::file_status& status, const WriteRules& rules) {
    if (!fs::exists(status)) {
        return rules.read ? FileProblem::Changed : FileProblem::None;
    }
    if (const FileProblem problem = ProblemOfFile(path, status); problem != FileProblem::None) {
        return problem;
    }
    // Opening for update neither creates nor truncates; it fails on a read-only file.
    return std::fstream(path, std::ios::in | std::ios::out | std::ios::binary).is_open()
               ? FileProblem::None
               : FileProblem::PermissionDenied;
}

/// Whether the file is still the one the caller read, byte for byte; the library cannot tell
/// its owner, so an output's owner is not checked here.
FileProblem SameAsRead(const fs::path& path, const std::optional<FileAsRead>& read) {
    if (!read) {
        return FileProblem::None;
    }
    const FileBytes now = ReadRegularFile(path, read->bytes.size());
    return now.outcome == ReadOutcome::Read && now.stamp == read->stamp && now.bytes == read->bytes
               ? FileProblem::None
               : FileProblem::Changed;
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
        return {ReadOutcome::Missing, {}, FileProblem::Missing, {}};
    }
    FileProblem problem = error ? FileProblem::Failed : ProblemOfFile(path, status);
    if (problem == FileProblem::None && (fs::file_size(path, error) > limit || error)) {
        problem = error ? FileProblem::Failed : FileProblem::TooLarge;
    }
    if (problem != FileProblem::None) {
        return {ReadOutcome::Refused, {}, problem, {}};
    }
    // One byte more than the limit is asked for, so that a file grown since is noticed.
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return {ReadOutcome::Refused, {}, FileProblem::PermissionDenied, {}};
    }
    FileBytes result{ReadOutcome::Read, std::string(limit + 1, '\0'), FileProblem::None,
                     StampOf(path)};
    in.read(result.bytes.data(), static_cast<std::streamsize>(result.bytes.size()));
    if (in.bad() || !in.eof()) {
        return {ReadOutcome::Refused, {}, FileProblem::TooLarge, {}};
    }
    result.bytes.resize(static_cast<std::size_t>(in.gcount()));
    return result;
}

FileProblem ReplaceFileContent(const fs::path& path, std::string_view bytes,
                               const WriteRules& rules) {
    if (rules.removeStaleTemporaries) {
        RemoveStaleTemporaries(path);
    }
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error && status.type() != fs::file_type::not_found) {
        return FileProblem::Failed;
    }
    if (const FileProblem problem = MayWrite(path, status, rules); problem != FileProblem::None) {
        return problem;
    }
    const std::optional<fs::path> temporary =
        WriteTemporary(path, bytes, PermissionsFor(status, rules.created));
    if (!temporary) {
        return FileProblem::Failed;
    }
    if (const FileProblem problem = SameAsRead(path, rules.read); problem != FileProblem::None) {
        fs::remove(*temporary, error);
        return problem;
    }
    fs::rename(*temporary, path, error);
    if (error) {
        fs::remove(*temporary, error);
        return FileProblem::Failed;
    }
    return FileProblem::None;
}

std::optional<fs::path> WriteTemporaryBeside(const fs::path& path, std::string_view bytes) {
    return WriteTemporary(path, bytes, kSharedFilePermissions);
}
