// File access for POSIX systems (Linux, macOS). The shared settings folder (/var/tmp,
// /Users/Shared) can be written by every user, so nothing found at the file's name is trusted:
// only a regular file is opened, a symbolic link is never followed, and a write goes to a new file
// that is renamed over the old one wherever the folder allows it.

#include "FileAttributesPosix.h"
#include "InPlaceChange.h"
#include "SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

/// Whatever the umask, as the standard library's permission bits are POSIX's own.
constexpr auto kSharedFileMode = static_cast<mode_t>(kSharedFilePermissions);

/// Open only what is at the path itself; never wait for a FIFO's other end, never take a terminal.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

/// The mode bits a replacing file takes over from the file it replaces.
constexpr mode_t kModeBits = S_ISUID | S_ISGID | S_ISVTX | S_IRWXU | S_IRWXG | S_IRWXO;

/// Large enough that a file of many MiB takes few calls.
constexpr std::size_t kReadChunk = 1 << 20;
/// A piece read for a caller that reads on as it goes: small enough that the bytes the system
/// copies in are still in the processor's cache when the caller reads them.
constexpr std::size_t kReadPiece = 128 * 1024;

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

    /// Closes what it owns and owns fd instead.
    void Reset(int fd) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_;
};

/// 0, or the error that stopped the write; offset moves on past what was written.
int WritePieceAt(int fd, std::string_view bytes, off_t& offset) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written == 0 ? ENOSPC : errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return 0;
}

int WriteAt(int fd, const FileContent& bytes, off_t offset) {
    for (const std::string_view piece : bytes.Pieces()) {
        if (const int error = WritePieceAt(fd, piece, offset); error != 0) {
            return error;
        }
    }
    return 0;
}

FileProblem ProblemOf(int error) {
    switch (error) {
    case 0:
        return FileProblem::None;
    case ENOENT:
    case ENOTDIR:
        return FileProblem::Missing;
    case ELOOP:
    case ENXIO:
    case EISDIR:
        return FileProblem::NotRegular;
    case EACCES:
    case EPERM:
        return FileProblem::PermissionDenied;
    case EROFS:
        return FileProblem::ReadOnly;
    case ENOSPC:
    case EDQUOT:
        return FileProblem::DiskFull;
    case EFBIG:
        return FileProblem::TooLarge;
    default:
        return FileProblem::Failed;
    }
}

FileStamp StampOf(const struct stat& file) {
#ifdef __APPLE__
    const struct timespec& modified = file.st_mtimespec;
#else
    const struct timespec& modified = file.st_mtim;
#endif
    return {static_cast<std::uint64_t>(file.st_dev), static_cast<std::uint64_t>(file.st_ino),
            static_cast<std::uint64_t>(file.st_size),
            static_cast<std::int64_t>(modified.tv_sec) * 1'000'000'000 + modified.tv_nsec};
}

/// Reads at most room bytes into to, again where a signal broke the read off; 0 at the end of
/// the file, -1 on an error.
ssize_t ReadInto(int fd, char* to, std::size_t room) {
    ssize_t count = 0;
    do {
        count = ::read(fd, to, room);
    } while (count < 0 && errno == EINTR);
    return count;
}

/// Reads the next bytes straight into the end of bytes, which grows by at most room; 0 at the
/// end of the file, -1 on an error.
ssize_t ReadMore(int fd, std::string& bytes, std::size_t room) {
    const std::size_t before = bytes.size();
    bytes.resize(before + room);
    const ssize_t count = ReadInto(fd, bytes.data() + before, room);
    bytes.resize(before + static_cast<std::size_t>(count > 0 ? count : 0));
    return count;
}

/// All bytes up to the end of the file, or nothing when there are more than limit. expected is
/// the size the file had when it was opened, so a file that is not growing is read into a string
/// of its size.
bool ReadAtMost(int fd, std::size_t limit, std::size_t expected, std::string& bytes) {
    bytes.reserve(std::min(expected, limit) + 1);
    for (;;) {
        // One byte past the limit is asked for, so that a file grown since is noticed; and no
        // more than the string holds while it has room, so that it is never copied to grow.
        std::size_t room = std::min(kReadChunk, limit + 1 - bytes.size());
        if (bytes.capacity() > bytes.size()) {
            room = std::min(room, bytes.capacity() - bytes.size());
        }
        const ssize_t count = ReadMore(fd, bytes, room);
        if (count <= 0) {
            return count == 0;
        }
        if (bytes.size() > limit) {
            return false;
        }
    }
}

/// Whether the file's content from where fd stands is exactly expected.
bool ContentIs(int fd, std::string_view expected) {
    std::string chunk;
    for (std::size_t at = 0;;) {
        chunk.clear();
        const ssize_t count = ReadMore(fd, chunk, std::min(kReadChunk, expected.size() - at + 1));
        if (count <= 0) {
            return count == 0 && at == expected.size();
        }
        if (expected.substr(at, chunk.size()) != chunk) {
            return false;
        }
        at += chunk.size();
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
FileProblem ProblemOfFile(const struct stat& file) {
    if (!S_ISREG(file.st_mode)) {
        return FileProblem::NotRegular;
    }
    return file.st_nlink <= 1 ? FileProblem::None : FileProblem::SecondName;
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

/// What a new file must be like to take an old one's place.
struct Heir {
    mode_t mode;
    /// The old file's owner and group; nothing for a file that is new.
    std::optional<std::pair<uid_t, gid_t>> owner;
    /// The old file, open: its access control list and extended attributes go over too.
    int from = -1;
};

/// NotAllowed: the caller may not make the file here as it must be, so it is to be written in
/// place instead.
enum class Step { Done, NotAllowed, Failed };

struct StepResult {
    Step step = Step::Done;
    FileProblem problem = FileProblem::None;
};

StepResult Failure(int error) {
    return {error == EACCES || error == EPERM ? Step::NotAllowed : Step::Failed, ProblemOf(error)};
}

/// Whether the new file has become what the heir must be. The system quietly drops a mode bit it
/// does not let the caller set (set-group-ID for a group the caller is not in), so this is looked
/// at, not assumed.
bool IsHeir(int fd, const Heir& heir) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) {
        return false;
    }
    const bool same =
        (made.st_mode & kModeBits) == heir.mode &&
        (!heir.owner || (made.st_uid == heir.owner->first && made.st_gid == heir.owner->second));
    errno = same ? 0 : EPERM;
    return same;
}

/// The owner and group first, as changing them clears the set-ID bits; then the mode, then what
/// else the old file carries.
bool TakeOver(int fd, const Heir& heir) {
    if (heir.owner && ::fchown(fd, heir.owner->first, heir.owner->second) != 0) {
        return false;
    }
    if (::fchmod(fd, heir.mode) != 0) {
        return false;
    }
    if (heir.from >= 0 && !CopyAccessControlAndAttributes(heir.from, fd)) {
        errno = EPERM;
        return false;
    }
    return IsHeir(fd, heir);
}

/// A new file, whole and synced, on its way to the path.
struct NewFile {
    Descriptor fd{-1};
    /// Empty while the file has no name.
    std::string name;
};

void Discard(NewFile& file) {
    if (!file.name.empty()) {
        ::unlink(file.name.c_str());
        file.name.clear();
    }
    file.fd.Reset(-1);
}

/// Created with O_EXCL under a fresh name, so nothing planted can be opened in its place.
StepResult WriteNamedTemporary(const std::filesystem::path& path, const FileContent& bytes,
                               const Heir& heir, NewFile& file) {
    file.name = TemporaryTemplate(path);
    file.fd.Reset(::mkstemp(file.name.data()));
    if (!file.fd.Valid()) {
        file.name.clear();
        return Failure(errno);
    }
    if (!TakeOver(file.fd.Get(), heir)) {
        const int error = errno;
        Discard(file);
        return {Step::NotAllowed, ProblemOf(error)};
    }
    const int error = WriteAt(file.fd.Get(), bytes, 0);
    if (error == 0 && ::fsync(file.fd.Get()) == 0) {
        return {};
    }
    const int failure = error != 0 ? error : errno;
    Discard(file);
    return {Step::Failed, ProblemOf(failure)};
}

#ifdef O_TMPFILE
/// Where the system names an open file by a path of its own (Linux's /proc).
bool CanNameUnnamed() {
    return ::access("/proc/self/fd", X_OK) == 0;
}

/// Gives the unnamed file the name to; 0 or the error, EEXIST where the name is taken.
int LinkUnnamed(int fd, const char* to) {
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, to, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

/// Gives the unnamed file a fresh temporary name beside path; 0 or the error.
int NameUnnamed(NewFile& file, const std::filesystem::path& path) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryTemplate(path);
        for (char& c : std::span(name).last(kTemporaryRandomLength)) {
            c = kLetters[random() % (sizeof kLetters - 1)];
        }
        const int error = LinkUnnamed(file.fd.Get(), name.c_str());
        if (error == 0) {
            file.name = std::move(name);
        }
        if (error != EEXIST) {
            return error;
        }
    }
    return EEXIST;
}
#endif

/// The new file is written without a name where the system allows it (O_TMPFILE), so that a crash
/// before the swap leaves nothing behind; it is named only at the swap. Elsewhere it is written
/// under a temporary name from the start.
StepResult WriteNewFile(const std::filesystem::path& path, const FileContent& bytes,
                        const Heir& heir, NewFile& file) {
#ifdef O_TMPFILE
    if (CanNameUnnamed()) {
        file.fd.Reset(
            ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR));
        if (file.fd.Valid() && TakeOver(file.fd.Get(), heir) &&
            WriteAt(file.fd.Get(), bytes, 0) == 0 && ::fsync(file.fd.Get()) == 0) {
            return {};
        }
        // Whatever failed, the named way says why, or succeeds where the unnamed one cannot be had.
    }
#endif
    return WriteNamedTemporary(path, bytes, heir, file);
}

/// Checked right before the file is changed, after the slow part of the write.
using LastCheck = std::function<FileProblem()>;

/// Gives the new file its name where nothing has come to that name meanwhile; EEXIST where
/// something has, else 0 or the error. Without a rename that refuses to replace (Linux has one),
/// the file takes the name as a second one, which only a free name can be, and loses its first.
int RenameWithoutReplacing(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
#endif
    if (::link(from, to) != 0) {
        return errno;
    }
    ::unlink(from);
    return 0;
}

/// What swapping the new file in needs: whether it replaces a file, or takes a name that must
/// stay free until it does.
enum class Swap { Replace, TakeFreeName };

/// 0 or the error; EEXIST where the name was to be free and is not. An unnamed file takes a free
/// name at once; to replace a file, it needs a name for the rename to move.
int SwapIn(NewFile& file, const std::filesystem::path& path, Swap swap) {
#ifdef O_TMPFILE
    if (file.name.empty()) {
        if (swap == Swap::TakeFreeName) {
            return LinkUnnamed(file.fd.Get(), path.c_str());
        }
        if (const int error = NameUnnamed(file, path); error != 0) {
            return error == EEXIST ? EIO : error;
        }
    }
#endif
    if (swap == Swap::TakeFreeName) {
        return RenameWithoutReplacing(file.name.c_str(), path.c_str());
    }
    return ::rename(file.name.c_str(), path.c_str()) == 0 ? 0 : errno;
}

StepResult ReplaceByRename(const std::filesystem::path& path, const FileContent& bytes,
                           const Heir& heir, const LastCheck& lastCheck,
                           Swap swap = Swap::Replace) {
    NewFile file;
    const StepResult written = WriteNewFile(path, bytes, heir, file);
    if (written.step != Step::Done) {
        return written;
    }
    if (const FileProblem problem = lastCheck(); problem != FileProblem::None) {
        Discard(file);
        return {Step::Failed, problem};
    }
    if (const int error = SwapIn(file, path, swap); error != 0) {
        Discard(file);
        return {Step::Failed, error == EEXIST ? FileProblem::Changed : ProblemOf(error)};
    }
    SyncFolder(path);
    return {};
}

/// Only for a file that may not be replaced. The change goes in with one write into one block,
/// which a crash leaves either not done or done; a change that cannot is refused. A reader at the
/// wrong moment may still see the block half written, which the folder's rules leave no way to
/// avoid.
FileProblem UpdateInPlace(Descriptor& fd, std::string_view old, const FileContent& bytes) {
    const std::optional<ByteStretch> stretch = InPlaceChange(bytes, old);
    if (!stretch) {
        return FileProblem::NotInPlace;
    }
    const std::string changed = bytes.Part(stretch->begin, stretch->end).Joined();
    const auto begin = static_cast<off_t>(stretch->begin);
    off_t offset = begin;
    if (const int error = WritePieceAt(fd.Get(), changed, offset); error != 0) {
        return offset == begin ? ProblemOf(error) : FileProblem::PartlyWritten;
    }
    if (::fsync(fd.Get()) != 0 || !fd.Close()) {
        return FileProblem::PartlyWritten;
    }
    return FileProblem::None;
}

/// Writes bytes into the open file in place: against what the caller read, or else against what
/// the file holds now, read here; padded where the rules allow and the content is shorter.
FileProblem WriteInPlace(Descriptor& fd, const struct stat& file, const FileContent& bytes,
                         const WriteRules& rules) {
    std::string current;
    std::string_view old;
    if (rules.read) {
        old = rules.read->bytes;
    } else {
        if (::lseek(fd.Get(), 0, SEEK_SET) != 0 ||
            !ReadAtMost(fd.Get(), bytes.Size() + kInPlaceBlock,
                        static_cast<std::size_t>(file.st_size), current)) {
            return FileProblem::NotInPlace;
        }
        old = current;
    }
    if (!rules.inPlacePadding || bytes.Size() >= old.size()) {
        return UpdateInPlace(fd, old, bytes);
    }
    const std::string padding(old.size() - bytes.Size(), *rules.inPlacePadding);
    std::vector<std::string_view> pieces(bytes.Pieces().begin(), bytes.Pieces().end());
    pieces.push_back(padding);
    return UpdateInPlace(fd, old, FileContent(std::move(pieces)));
}

/// Whether the path still names the open file, and no other name does: a program that saved by
/// writing a new file and renaming it over this one has replaced it meanwhile.
FileProblem StillAtPath(const std::filesystem::path& path, int fd) {
    struct stat atPath {};
    struct stat open {};
    if (::lstat(path.c_str(), &atPath) != 0) {
        return errno == ENOENT ? FileProblem::Changed : ProblemOf(errno);
    }
    if (::fstat(fd, &open) != 0) {
        return ProblemOf(errno);
    }
    const bool same = S_ISREG(atPath.st_mode) && atPath.st_dev == open.st_dev &&
                      atPath.st_ino == open.st_ino && atPath.st_nlink == 1;
    return same ? FileProblem::None : FileProblem::Changed;
}

/// Whether the open file is still the one the caller read, byte for byte.
FileProblem SameAsRead(int fd, const FileAsRead& read) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
        return ProblemOf(errno);
    }
    if (StampOf(now) != read.stamp) {
        return FileProblem::Changed;
    }
    return ::lseek(fd, 0, SEEK_SET) == 0 && ContentIs(fd, read.bytes) ? FileProblem::None
                                                                      : FileProblem::Changed;
}

FileProblem CreateFile(const std::filesystem::path& path, const FileContent& bytes,
                       const WriteRules& rules) {
    if (rules.read) {
        return FileProblem::Changed;
    }
    const Heir heir{static_cast<mode_t>(rules.created & std::filesystem::perms::mask),
                    std::nullopt};
    // Nothing may have come to the path while the new file was written.
    const LastCheck nothingThere = [&path] {
        struct stat file {};
        return ::lstat(path.c_str(), &file) == 0 ? FileProblem::Changed : FileProblem::None;
    };
    return ReplaceByRename(path, bytes, heir, nothingThere, Swap::TakeFreeName).problem;
}

} // namespace

namespace {

/// Opens the existing file at path to be written, as file (its status from lstat) describes it:
/// a regular file with one name, the caller's own where the rules ask, that someone may write.
/// It is opened for writing even when it is to be replaced, so that a file its owner made
/// read-only keeps its content, as on Windows; and for reading too where allowed, to compare it
/// with what the caller read and to find what a write in place must change.
FileProblem OpenToWrite(const std::filesystem::path& path, const WriteRules& rules, Descriptor& fd,
                        struct stat& file) {
    if (const FileProblem problem = ProblemOfFile(file); problem != FileProblem::None) {
        return problem;
    }
    if (rules.ownFileOnly && file.st_uid != ::geteuid()) {
        return FileProblem::OtherOwner;
    }
    // A file that nobody may write is read-only, for root too, as Windows has it.
    if ((file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return FileProblem::PermissionDenied;
    }
    fd.Reset(::open(path.c_str(), O_RDWR | kOpenFlags));
    if (!fd.Valid() && errno == EACCES && !rules.read) {
        fd.Reset(::open(path.c_str(), O_WRONLY | kOpenFlags));
    }
    if (!fd.Valid()) {
        return ProblemOf(errno);
    }
    if (::fstat(fd.Get(), &file) != 0 || ProblemOfFile(file) != FileProblem::None) {
        return FileProblem::NotRegular;
    }
    return FileProblem::None;
}

/// Opens the regular file at path for reading, fd its descriptor and file its status; the
/// outcome and problem say why not.
FileBytes OpenToRead(const std::filesystem::path& path, std::size_t limit, int& fd,
                     struct stat& file) {
    fd = -1;
    // lstat first, so that a device is not even opened; fstat below closes the gap to the open.
    if (::lstat(path.c_str(), &file) != 0) {
        const FileProblem problem = ProblemOf(errno);
        return {problem == FileProblem::Missing ? ReadOutcome::Missing : ReadOutcome::Refused,
                {},
                problem,
                {}};
    }
    FileProblem problem = ProblemOfFile(file);
    if (problem == FileProblem::None && static_cast<std::uintmax_t>(file.st_size) > limit) {
        problem = FileProblem::TooLarge;
    }
    if (problem != FileProblem::None) {
        return {ReadOutcome::Refused, {}, problem, {}};
    }
    fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
    if (fd < 0) {
        problem = ProblemOf(errno);
        return {problem == FileProblem::Missing ? ReadOutcome::Missing : ReadOutcome::Refused,
                {},
                problem,
                {}};
    }
    if (::fstat(fd, &file) != 0 || ProblemOfFile(file) != FileProblem::None) {
        return {ReadOutcome::Refused, {}, FileProblem::NotRegular, {}};
    }
    return {ReadOutcome::Read, {}, FileProblem::None, StampOf(file)};
}

} // namespace

FileBytes ReadRegularFile(const std::filesystem::path& path, std::size_t limit) {
    int opened = -1;
    struct stat file {};
    FileBytes result = OpenToRead(path, limit, opened, file);
    const Descriptor fd(opened);
    if (result.outcome == ReadOutcome::Read &&
        !ReadAtMost(fd.Get(), limit, static_cast<std::size_t>(file.st_size), result.bytes)) {
        return {ReadOutcome::Refused, {}, FileProblem::TooLarge, {}};
    }
    return result;
}

FileBytes ReadRegularFileInPieces(const std::filesystem::path& path, std::size_t limit,
                                  const std::function<void(std::string_view)>& consume) {
    int opened = -1;
    struct stat file {};
    FileBytes result = OpenToRead(path, limit, opened, file);
    const Descriptor fd(opened);
    const auto buffer = std::make_unique_for_overwrite<char[]>(kReadPiece);
    for (std::size_t total = 0; result.outcome == ReadOutcome::Read;) {
        // One byte past the limit is asked for, so that a file grown since is noticed.
        const std::size_t room = std::min(kReadPiece, limit + 1 - total);
        const ssize_t count = ReadInto(fd.Get(), buffer.get(), room);
        if (count == 0) {
            break;
        }
        total += static_cast<std::size_t>(std::max<ssize_t>(count, 0));
        if (count < 0 || total > limit) {
            return {
                ReadOutcome::Refused, {}, count < 0 ? ProblemOf(errno) : FileProblem::TooLarge, {}};
        }
        consume(std::string_view(buffer.get(), static_cast<std::size_t>(count)));
    }
    return result;
}

FileProblem ReplaceFileContent(const std::filesystem::path& path, const FileContent& bytes,
                               const WriteRules& rules) {
    if (rules.removeStaleTemporaries) {
        RemoveStaleTemporaries(path);
    }
    struct stat file {};
    if (::lstat(path.c_str(), &file) != 0) {
        return errno == ENOENT ? CreateFile(path, bytes, rules) : ProblemOf(errno);
    }
    Descriptor fd(-1);
    if (const FileProblem problem = OpenToWrite(path, rules, fd, file);
        problem != FileProblem::None) {
        return problem;
    }
    const LastCheck unchanged = [&] {
        if (!rules.read) {
            return FileProblem::None;
        }
        const FileProblem moved = StillAtPath(path, fd.Get());
        return moved != FileProblem::None ? moved : SameAsRead(fd.Get(), *rules.read);
    };
    if (MayReplace(path, file)) {
        // Where the caller may not make the new file as the old one is (its folder, its owner,
        // what it carries), it is written in place. Other failures (a full disk) must not fall
        // back, or they could leave a mix behind.
        const Heir heir{static_cast<mode_t>(file.st_mode & kModeBits),
                        std::pair(file.st_uid, file.st_gid), fd.Get()};
        const StepResult replaced = ReplaceByRename(path, bytes, heir, unchanged);
        if (replaced.step != Step::NotAllowed) {
            return replaced.problem;
        }
    }
    if (const FileProblem problem = unchanged(); problem != FileProblem::None) {
        return problem;
    }
    return WriteInPlace(fd, file, bytes, rules);
}

std::optional<std::filesystem::path> WriteTemporaryBeside(const std::filesystem::path& path,
                                                          const FileContent& bytes) {
    NewFile file;
    const Heir heir{kSharedFileMode, std::nullopt};
    if (WriteNamedTemporary(path, bytes, heir, file).step != Step::Done) {
        return std::nullopt;
    }
    return std::filesystem::path(file.name);
}
