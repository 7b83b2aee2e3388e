#pragma once

#include "FileContent.h"
#include "i18n/Messages.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The settings file lives in a folder that every user of the machine can write, so another user
// may have put a symbolic link, a FIFO or a device at its name. These operations touch only a
// regular file at the path itself, and a write replaces the file whole wherever the folder allows
// the caller to replace it.

/// A new file is first written beside the settings file under the file's name, this marker and
/// kTemporaryRandomLength random characters, so that a copy a crash left behind can be recognised.
inline constexpr std::string_view kTemporaryMarker = ".tmp-";
inline constexpr std::size_t kTemporaryRandomLength = 6;
/// A temporary file this old is no longer being written: it is a crash's left-over.
inline constexpr int kStaleTemporarySeconds = 60;

/// Whether name (a folder entry) is a temporary file made for the file named fileName.
inline bool IsTemporaryNameOf(std::string_view name, std::string_view fileName) {
    return name.size() == fileName.size() + kTemporaryMarker.size() + kTemporaryRandomLength &&
           name.starts_with(fileName) && name.substr(fileName.size()).starts_with(kTemporaryMarker);
}

/// How a read of a file's bytes ended.
enum class ReadOutcome {
    /// The bytes are the whole content of a regular file.
    Read,
    /// Nothing is at the path (or its folder is missing).
    Missing,
    /// Something is there but may not be read: a symbolic link, anything but a regular file, a
    /// file with a second name (it may be someone's private file linked here), a file over the
    /// limit, or an error of the system.
    Refused,
};

/// Why a read or a write did not happen.
enum class FileProblem {
    None,
    /// Nothing at the path, or its folder is missing.
    Missing,
    /// A symbolic link, a folder, a FIFO or a device.
    NotRegular,
    /// A regular file with a second name: it may be someone's private file linked here.
    SecondName,
    TooLarge,
    PermissionDenied,
    /// The file system is mounted read-only.
    ReadOnly,
    /// No space left on the device, or the user's quota is used up.
    DiskFull,
    /// The file no longer holds what the caller read: another program wrote it meanwhile.
    Changed,
    /// Someone else's file, where only the caller's own may be replaced.
    OtherOwner,
    /// A write in place broke off after the file's bytes began to change.
    PartlyWritten,
    /// The file may only be changed in place, and this change cannot be made so in one step that
    /// a crash leaves whole: it shortens the file or changes bytes of more than one block.
    NotInPlace,
    /// Any other error of the system.
    Failed,
};

/// Which file a read saw, and as it was then.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    /// Time of the last change of the content, in nanoseconds of the system's clock.
    std::int64_t modified = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct FileBytes {
    ReadOutcome outcome = ReadOutcome::Missing;
    std::string bytes;
    /// Why it was not read; None when it was.
    FileProblem problem = FileProblem::Missing;
    FileStamp stamp;
};

/// What a caller read of a file: which file it was, and its bytes (a view into the caller's copy).
struct FileAsRead {
    FileStamp stamp;
    std::string_view bytes;
};

/// The content of the regular file at path, at most limit bytes; never follows a symbolic link at
/// the path, never waits on a FIFO and never opens a device.
FileBytes ReadRegularFile(const std::filesystem::path& path, std::size_t limit);

/// Reads as ReadRegularFile does, but hands the content to consume piece by piece (at most a
/// mebibyte each, 128 KiB where the system allows) and keeps none of it: the result's bytes stay
/// empty. A file that proves larger than the limit on the way is refused after some pieces went
/// out.
FileBytes ReadRegularFileInPieces(const std::filesystem::path& path, std::size_t limit,
                                  const std::function<void(std::string_view)>& consume);

/// Permissions of the settings file when the program creates it: every user may save into it.
inline constexpr std::filesystem::perms kSharedFilePermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::group_write |
    std::filesystem::perms::others_read | std::filesystem::perms::others_write;

/// What a write must respect besides the path.
struct WriteRules {
    /// Permissions of a file the write creates.
    std::filesystem::perms created = kSharedFilePermissions;
    /// The file as the caller read it: the write is refused (Changed) when the file at the path
    /// is another one now, holds other bytes, or is gone.
    std::optional<FileAsRead> read;
    /// The caller's own temporary files that a crash left beside the path are removed first.
    bool removeStaleTemporaries = true;
    /// An existing file must be the caller's own (a file the user names as an output).
    bool ownFileOnly = false;
    /// Where the file must be written in place and the content is shorter than the file, the
    /// content is made up to the file's length with this byte (a blank line where the file's format
    /// ignores it); without it, such a write is refused.
    std::optional<char> inPlacePadding;
};

/// Gives the file at path the content bytes; the problem when that is refused or fails, and the
/// file is then as it was (but for PartlyWritten). A missing file is created with the permissions
/// the rules give, and only where nothing has come to its name meanwhile. An existing file must be
/// a regular file with no other name that the caller may write; a symbolic link at the path is
/// refused, never followed. Where the caller may replace the file and give the new one everything
/// the old one carries (owner, group, mode bits, access control list, extended attributes),
/// readers see either the old or the new content, never a mix, and a crash leaves one of them.
/// Elsewhere it is written in place, and only a change that one write into one block makes whole:
/// a crash then leaves the old or the new bytes too; any other change is refused (NotInPlace).
FileProblem ReplaceFileContent(const std::filesystem::path& path, const FileContent& bytes,
                               const WriteRules& rules = {});

/// Why, in words for a message after "cannot read FILE: " or "cannot write FILE: ".
std::string_view DescribeFileProblem(FileProblem problem, Language language = kEnglish);

/// The first step of ReplaceFileContent: the content as a new, complete file beside path under a
/// temporary name, readable and writable by every user, or nothing on failure. Tests call it alone
/// to stop where a crash would.
std::optional<std::filesystem::path> WriteTemporaryBeside(const std::filesystem::path& path,
                                                          const FileContent& bytes);
