// File access for systems without POSIX calls (Windows), with the standard library and, on
// Windows, the system's own calls where the library falls short. It keeps the same rules as far as
// those can express them: only a regular file with one name is read or written, a symbolic link at
// the path is refused, and a write goes to a new file renamed over the old one. Windows creates
// that file exclusively, puts its content on the disk before the rename, and lets the rename keep
// the old file's attributes and access rights; elsewhere the library alone can do none of that, so
// the new file gets a random name and its content reaches the disk when the system pleases. The
// library cannot tell a file's owner: a stale temporary file is removed where the system lets the
// caller remove it, and an output is not checked for its owner.

#include "SafeFile.h"
#include "common/Utf8Path.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 16;
/// Bytes read at once.
constexpr std::size_t kReadPiece = std::size_t{1} << 20;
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

#ifdef _WIN32

/// The words for an error of the system that has words of its own.
FileProblem ProblemOfError(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return FileProblem::Missing;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
        return FileProblem::PermissionDenied;
    case ERROR_WRITE_PROTECT:
        return FileProblem::ReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileProblem::DiskFull;
    default:
        return FileProblem::Failed;
    }
}

/// What the system tells of the file at path itself, a link there not followed.
struct FileFacts {
    bool known = false;
    /// A symbolic link or a junction. Other reparse points (a cloud file that OneDrive keeps, a
    /// deduplicated file) are files of their own.
    bool link = false;
    DWORD names = 0;
};

FileFacts FactsOf(const fs::path& path) {
    const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    BY_HANDLE_FILE_INFORMATION information{};
    FILE_ATTRIBUTE_TAG_INFO tag{};
    const bool known =
        GetFileInformationByHandle(file, &information) != 0 &&
        GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag) != 0;
    CloseHandle(file);
    const bool reparse = (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return {known,
            reparse && (tag.ReparseTag == IO_REPARSE_TAG_SYMLINK ||
                        tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT),
            information.nNumberOfLinks};
}

/// The library follows symbolic links and junctions even where asked not to, and counts no
/// names: the system tells both. A second name may be another file of the user's linked here to
/// have its content copied.
FileProblem ProblemOfFile(const fs::path& path, const fs::file_status& status) {
    if (!fs::is_regular_file(status)) {
        return FileProblem::NotRegular;
    }
    const FileFacts facts = FactsOf(path);
    if (!facts.known) {
        return FileProblem::Failed;
    }
    if (facts.link) {
        return FileProblem::NotRegular;
    }
    return facts.names == 1 ? FileProblem::None : FileProblem::SecondName;
}

/// A read-only file refuses every writer on Windows, an administrator too.
bool IsReadOnly(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

/// A new file with the bytes, on the disk before it takes the old file's place, so that a crash
/// leaves the old content or the new one.
FileProblem WriteBytes(const fs::path& name, const FileContent& bytes) {
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return ProblemOfError(GetLastError());
    }
    constexpr std::size_t kLargestWrite = 1U << 30;
    DWORD error = ERROR_SUCCESS;
    for (const std::string_view piece : bytes.Pieces()) {
        for (std::size_t done = 0; done < piece.size() && error == ERROR_SUCCESS;) {
            const auto size = static_cast<DWORD>(std::min(piece.size() - done, kLargestWrite));
            DWORD written = 0;
            error = WriteFile(file, piece.data() + done, size, &written, nullptr) ? ERROR_SUCCESS
                                                                                  : GetLastError();
            done += written;
        }
    }
    if (error == ERROR_SUCCESS && !FlushFileBuffers(file)) {
        error = GetLastError();
    }
    CloseHandle(file);
    return error == ERROR_SUCCESS ? FileProblem::None : ProblemOfError(error);
}

/// Opens the old file as ReplaceFileW does, which fails where another program holds it open
/// without letting it be renamed: asked first, since Wine's ReplaceFileW then leaves an empty file
/// "rfXXXX.tmp" of its own in the folder.
FileProblem MayBeReplaced(const fs::path& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | DELETE | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return ProblemOfError(GetLastError());
    }
    CloseHandle(file);
    return FileProblem::None;
}

/// Where ReplaceFileW failed after taking the old file from its path (removed with
/// ERROR_UNABLE_TO_MOVE_REPLACEMENT, kept under a name of its own with _2) but before naming the
/// new one, the new one takes the empty place. A file that another program put there meanwhile
/// stays; if the move fails otherwise, the temporary file keeps the only copy (PartlyWritten).
FileProblem MoveIntoEmptyPlace(const fs::path& from, const fs::path& to) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return FileProblem::None;
    }
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? FileProblem::Changed
                                                                       : FileProblem::PartlyWritten;
}

/// ReplaceFileW gives the new file the old one's attributes and access rights.
FileProblem Replace(const fs::path& from, const fs::path& to) {
    if (const FileProblem problem = MayBeReplaced(to); problem != FileProblem::None) {
        return problem;
    }
    if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, 0, nullptr, nullptr)) {
        return FileProblem::None;
    }
    const DWORD error = GetLastError();
    return error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2
               ? MoveIntoEmptyPlace(from, to)
               : ProblemOfError(error);
}

/// With nothing to replace, the move waits until the file is on the disk and fails if a file has
/// appeared meanwhile. Full paths, since Wine's ReplaceFileW fails on a name without its folder.
FileProblem MoveOver(const fs::path& temporary, const fs::path& path, bool replacing) {
    std::error_code error;
    const fs::path from = fs::absolute(temporary, error);
    const fs::path to = fs::absolute(path, error);
    if (error) {
        return FileProblem::Failed;
    }
    if (replacing) {
        return Replace(from, to);
    }
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)
               ? FileProblem::None
               : ProblemOfError(GetLastError());
}

#else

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

/// Here the permission bits say it, and opening the file for update asks them.
bool IsReadOnly(const fs::path&) {
    return false;
}

FileProblem WriteBytes(const fs::path& name, const FileContent& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    for (const std::string_view piece : bytes.Pieces()) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    }
    out.close();
    return out ? FileProblem::None : FileProblem::Failed;
}

FileProblem MoveOver(const fs::path& temporary, const fs::path& path, bool) {
    std::error_code error;
    fs::rename(temporary, path, error);
    return error ? FileProblem::Failed : FileProblem::None;
}

#endif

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
    // Opening for update neither creates nor truncates; it fails where the caller may not write.
    // Windows refuses a file with the read-only attribute to every writer, whatever the rights.
    return !IsReadOnly(path) &&
                   std::fstream(path, std::ios::in | std::ios::out | std::ios::binary).is_open()
               ? FileProblem::None
               : FileProblem::PermissionDenied;
}

/// Whether the file is still the one the caller read, byte for byte; the library cannot tell
/// its owner, so an output's owner is not checked here.
FileProblem SameAsRead(const fs::path& path, const std::optional<FileAsRead>& read) {
    if (!read) {
        return FileProblem::None;
    }
    // Piece by piece, so that a large file is not held twice.
    std::size_t at = 0;
    bool same = true;
    const FileBytes now =
        ReadRegularFileInPieces(path, read->bytes.size(), [&](std::string_view piece) {
            same = same && read->bytes.substr(at, piece.size()) == piece;
            at += piece.size();
        });
    return now.outcome == ReadOutcome::Read && now.stamp == read->stamp && same &&
                   at == read->bytes.size()
               ? FileProblem::None
               : FileProblem::Changed;
}

bool IsStaleTemporary(const fs::directory_entry& entry) {
    std::error_code error;
    const auto age = fs::file_time_type::clock::now() - entry.last_write_time(error);
    return !error && entry.is_regular_file(error) && !entry.is_symlink(error) &&
           age > std::chrono::seconds(kStaleTemporarySeconds);
}

/// The name in UTF-8; nothing for a name that is no text (on Windows, half of a UTF-16 pair),
/// which no temporary file of ours has.
std::string NameText(const fs::path& name) {
    try {
        return Utf8Path(name);
    } catch (const std::system_error&) {
        return {};
    }
}

void RemoveStaleTemporaries(const fs::path& path) {
    std::error_code error;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string fileName = NameText(path.filename());
    if (fileName.empty()) {
        return;
    }
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (IsTemporaryNameOf(NameText(it->path().filename()), fileName) && IsStaleTemporary(*it)) {
            fs::remove(it->path(), error);
            error.clear();
        }
    }
}

/// The bits a replacing file takes over from the file it replaces.
fs::perms PermissionsFor(const fs::file_status& status, fs::perms created) {
    return fs::exists(status) ? status.permissions() & fs::perms::all : created;
}

FileProblem WriteNewFile(const fs::path& name, const FileContent& bytes, fs::perms permissions) {
    std::error_code error;
    FileProblem problem = WriteBytes(name, bytes);
    if (problem == FileProblem::None) {
        fs::permissions(name, permissions, fs::perm_options::replace, error);
        problem = error ? FileProblem::Failed : FileProblem::None;
    }
    if (problem != FileProblem::None) {
        fs::remove(name, error);
    }
    return problem;
}

/// A new file beside path with the content, or why there is none.
struct Temporary {
    fs::path name;
    FileProblem problem = FileProblem::None;
};

Temporary WriteTemporary(const fs::path& path, const FileContent& bytes, fs::perms permissions) {
    fs::path name = FreshNameBeside(path);
    if (name.empty()) {
        return {{}, FileProblem::Failed};
    }
    const FileProblem problem = WriteNewFile(name, bytes, permissions);
    return {problem == FileProblem::None ? name : fs::path(), problem};
}

} // namespace

FileBytes ReadRegularFileInPieces(const fs::path& path, std::size_t limit,
                                  const std::function<void(std::string_view)>& consume) {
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
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return {ReadOutcome::Refused, {}, FileProblem::PermissionDenied, {}};
    }
    const FileBytes result{ReadOutcome::Read, {}, FileProblem::None, StampOf(path)};
    std::string piece(kReadPiece, '\0');
    for (std::size_t total = 0; in;) {
        // One byte more than the limit is asked for, so that a file grown since is noticed.
        in.read(piece.data(),
                static_cast<std::streamsize>(std::min(kReadPiece, limit + 1 - total)));
        const auto count = static_cast<std::size_t>(in.gcount());
        total += count;
        if (in.bad() || total > limit) {
            return {ReadOutcome::Refused,
                    {},
                    in.bad() ? FileProblem::Failed : FileProblem::TooLarge,
                    {}};
        }
        if (count > 0) {
            consume(std::string_view(piece.data(), count));
        }
    }
    return result;
}

FileBytes ReadRegularFile(const fs::path& path, std::size_t limit) {
    std::string bytes;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error) {
        bytes.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(size, limit)));
    }
    FileBytes result = ReadRegularFileInPieces(
        path, limit, [&bytes](std::string_view piece) { bytes.append(piece); });
    if (result.outcome == ReadOutcome::Read) {
        result.bytes = std::move(bytes);
    }
    return result;
}

FileProblem ReplaceFileContent(const fs::path& path, const FileContent& bytes,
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
    const Temporary temporary = WriteTemporary(path, bytes, PermissionsFor(status, rules.created));
    if (temporary.problem != FileProblem::None) {
        return temporary.problem;
    }
    FileProblem problem = SameAsRead(path, rules.read);
    if (problem == FileProblem::None) {
        problem = MoveOver(temporary.name, path, fs::exists(status));
    }
    // PartlyWritten: the old file is gone and the temporary one holds the only copy.
    if (problem != FileProblem::None && problem != FileProblem::PartlyWritten) {
        fs::remove(temporary.name, error);
    }
    return problem;
}

std::optional<fs::path> WriteTemporaryBeside(const fs::path& path, const FileContent& bytes) {
    Temporary temporary = WriteTemporary(path, bytes, kSharedFilePermissions);
    if (temporary.problem != FileProblem::None) {
        return std::nullopt;
    }
    return std::move(temporary.name);
}
