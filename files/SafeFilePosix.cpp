// File access for POSIX systems (Linux, macOS). The shared settings folder (/var/tmp,
// /Users/Shared) can be written by every user, so nothing found at the file's name is trusted:
// only a regular file is opened, a symbolic link is never followed, and a write goes to a new file
// that is renamed over the old one wherever the folder allows it.

#include "SafeFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

/// Whatever the umask, as the standard library's permission bits are POSIX's own.
constexpr auto kSharedFileMode = static_cast<mode_t>(kSharedFilePermissions);

/// Open only what is at the path itself; never wait for a FIFO's other end, never take a terminal.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

/// The permission bits a replacing file takes over from the file it replaces.
constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

constexpr std::size_t kReadChunk = 4096;

/// Owns an open file descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    bool Valid() const { return fd_ >= 0; }
    int Get() const { return fd_; }

    /// Closes now, so that a write error reported only by close is not lost.
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return true;
}

/// All bytes up to the end of the file, or nothing when there are more than limit.
bool ReadAtMost(int fd, std::size_t limit, std::string& bytes) {
    char chunk[kReadChunk];
    for (;;) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return count == 0;
        }
        if (bytes.size() + static_cast<std::size_t>(count) > limit) {
            return false;
        }
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

std::string FolderOf(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::string(".") : folder.native();
}

/// A sticky folder (as /var/tmp is) lets only a file's owner rename another file over it.
bool MayReplace(const std::filesystem::path& path, const struct stat& file) {
    struct stat folder {};
    return file.st_uid == ::geteuid() ||
           (::stat(FolderOf(path).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) == 0);
}

/// So that the rename itself survives a power failure; the rename has happened either way.
void SyncFolder(const std::filesystem::path& path) {
    Descriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Valid()) {
        ::fsync(folder.Get());
    }
}

/// Only a regular file with this one name is the program's own: a second name may be another
/// file of the user's (or root's) linked here to have its content copied into the shared file.
/// No name at all is a file that another copy of the program has just replaced.
bool IsOwnRegularFile(const struct stat& file) {
    return S_ISREG(file.st_mode) && file.st_nlink <= 1;
}

/// A temporary file of this user's that a crash left behind in the folder; nobody else's is
/// touched, and one younger than kStaleTemporarySeconds may still be on its way.
bool IsStaleTemporary(int folder, const char* name, std::time_t now) {
    struct stat file {};
    return ::fstatat(folder, name, &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode) &&
           file.st_uid == ::geteuid() && now - file.st_mtime > kStaleTemporarySeconds;
}

void RemoveStaleTemporaries(const std::filesystem::path& path) {
    DIR* folder = ::opendir(FolderOf(path).c_str());
    if (folder == nullptr) {
        return;
    }
    const std::string fileName = path.filename().native();
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        if (IsTemporaryNameOf(entry->d_name, fileName) &&
            IsStaleTemporary(::dirfd(folder), entry->d_name, now)) {
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
        }
    }
    ::closedir(folder);
}

/// The name mkstemp is to fill in: the file's name, the marker and an X for each random character.
std::string TemporaryTemplate(const std::filesystem::path& path) {
    return path.native() + std::string(kTemporaryMarker) + std::string(kTemporaryRandomLength, 'X');
}

enum class Step { Done, NotAllowed, Failed };

/// The new file is created with O_EXCL under a fresh name, so nothing planted can be opened in its
/// place, and is synced before anyone may rename it.
Step WriteTemporary(const std::filesystem::path& path, std::string_view bytes, mode_t mode,
                    std::string& name) {
    name = TemporaryTemplate(path);
    Descriptor fd(::mkstemp(name.data()));
    if (!fd.Valid()) {
        return errno == EACCES || errno == EPERM ? Step::NotAllowed : Step::Failed;
    }
    if (::fchmod(fd.Get(), mode) == 0 && WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0 &&
        fd.Close()) {
        return Step::Done;
    }
    ::unlink(name.c_str());
    return Step::Failed;
}

Step ReplaceByRename(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
    std::string temporary;
    const Step step = WriteTemporary(path, bytes, mode, temporary);
    if (step != Step::Done) {
        return step;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return Step::Failed;
    }
    SyncFolder(path);
    return Step::Done;
}

/// Only for a file that may not be replaced; a reader at the wrong moment can then see a mix of
/// old and new bytes, which the folder's rules leave no way to avoid. The new bytes go first and
/// the file is cut after them, so that it is never empty on the way.
bool UpdateInPlace(Descriptor& fd, std::string_view bytes) {
    return WriteAll(fd.Get(), bytes) &&
           ::ftruncate(fd.Get(), static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd.Get()) == 0 &&
           fd.Close();
}

} // namespace

FileBytes ReadRegularFile(const std::filesystem::path& path, std::size_t limit) {
    struct stat file {};
    // lstat first, so that a device is not even opened; fstat below closes the gap to the open.
    if (::lstat(path.c_str(), &file) != 0) {
        return {errno == ENOENT || errno == ENOTDIR ? ReadOutcome::Missing : ReadOutcome::Refused,
                {}};
    }
    if (!IsOwnRegularFile(file) || static_cast<std::uintmax_t>(file.st_size) > limit) {
        return {ReadOutcome::Refused, {}};
    }
    Descriptor fd(::open(path.c_str(), O_RDONLY | kOpenFlags));
    if (!fd.Valid()) {
        return {errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Refused, {}};
    }
    FileBytes result{ReadOutcome::Read, {}};
    if (::fstat(fd.Get(), &file) != 0 || !IsOwnRegularFile(file) ||
        !ReadAtMost(fd.Get(), limit, result.bytes)) {
        return {ReadOutcome::Refused, {}};
    }
    return result;
}

bool ReplaceFileContent(const std::filesystem::path& path, std::string_view bytes,
                        std::filesystem::perms created) {
    RemoveStaleTemporaries(path);
    struct stat file {};
    if (::lstat(path.c_str(), &file) != 0) {
        const auto mode = static_cast<mode_t>(created & std::filesystem::perms::mask);
        return errno == ENOENT && ReplaceByRename(path, bytes, mode) == Step::Done;
    }
    if (!IsOwnRegularFile(file)) {
        return false;
    }
    // Opened for writing even when it is to be replaced: a file its owner made read-only keeps
    // its content, as on Windows.
    Descriptor fd(::open(path.c_str(), O_WRONLY | kOpenFlags));
    if (!fd.Valid() || ::fstat(fd.Get(), &file) != 0 || !IsOwnRegularFile(file)) {
        return false;
    }
    if (MayReplace(path, file)) {
        // In a folder the caller may not write, the file's own write permission is all there is.
        // Other failures (a full disk) must not fall back, or they could leave a mix behind.
        const Step step = ReplaceByRename(path, bytes, file.st_mode & kPermissionBits);
        if (step != Step::NotAllowed) {
            return step == Step::Done;
        }
    }
    return UpdateInPlace(fd, bytes);
}

std::optional<std::filesystem::path> WriteTemporaryBeside(const std::filesystem::path& path,
                                                          std::string_view bytes) {
    std::string name;
    if (WriteTemporary(path, bytes, kSharedFileMode, name) != Step::Done) {
        return std::nullopt;
    }
    return std::filesystem::path(name);
}
