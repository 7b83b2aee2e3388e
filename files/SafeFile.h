#pragma once

#include <cstddef>
#include <filesystem>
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

struct FileBytes {
    ReadOutcome outcome = ReadOutcome::Missing;
    std::string bytes;
};

/// The content of the regular file at path, at most limit bytes; never follows a symbolic link at
/// the path, never waits on a FIFO and never opens a device.
FileBytes ReadRegularFile(const std::filesystem::path& path, std::size_t limit);

/// Permissions of the settings file when the program creates it: every user may save into it.
inline constexpr std::filesystem::perms kSharedFilePermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::group_write |
    std::filesystem::perms::others_read | std::filesystem::perms::others_write;

/// Gives the file at path the content bytes; false when that is refused or fails. A missing file
/// is created with the permissions created; an existing file keeps its permission bits. An
/// existing file must be a regular file with no other name that the caller may write; a symbolic
/// link at the path is refused, never followed. Where the caller may replace the file, readers see
/// either the old or the new content, never a mix. The caller's own temporary files that a crash
/// left beside path are removed first.
bool ReplaceFileContent(const std::filesystem::path& path, std::string_view bytes,
                        std::filesystem::perms created = kSharedFilePermissions);

/// The first step of ReplaceFileContent: the content as a new, complete file beside path under a
/// temporary name, readable and writable by every user, or nothing on failure. Tests call it alone
/// to stop where a crash would.
std::optional<std::filesystem::path> WriteTemporaryBeside(const std::filesystem::path& path,
                                                          std::string_view bytes);
