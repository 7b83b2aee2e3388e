#pragma once

#include "files/SafeFile.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

/// Larger than any device configuration file; a bigger file is not one.
inline constexpr std::size_t kDcfSizeLimit = 64 * 1024 * 1024;

/// The whole file, with what the read saw of it to notice a later writer; its problem says why
/// it was not read (missing, not a regular file, over the limit, ...).
FileBytes ReadDcfFile(const std::filesystem::path& path);

/// Permissions of a configuration file that a write creates, where nothing else says.
inline constexpr std::filesystem::perms kNewDcfPermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::others_read;

/// Replaces the content of the file the caller read as read: at once where the folder and the
/// file's owner allow it (a new file beside it, renamed over it, with its owner, group and
/// permissions), else in place. Refused (Changed) when the file no longer holds what was read;
/// a symbolic link or a file with a second name is never written through. Nothing beside the
/// file is removed. On any problem but PartlyWritten the file is as it was.
FileProblem WriteDcfFile(const std::filesystem::path& path, std::string_view text,
                         const FileAsRead& read);

/// Writes a file the user named as the output: a new one with the permissions created, or
/// replacing one of the user's own; someone else's file is refused (OtherOwner).
FileProblem WriteDcfOutput(const std::filesystem::path& path, std::string_view text,
                           std::filesystem::perms created);
