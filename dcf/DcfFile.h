#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// Larger than any device configuration file; a bigger file is not one.
inline constexpr std::size_t kDcfSizeLimit = 64 * 1024 * 1024;

/// The whole file, or nothing when it is missing, not a regular file or over the limit.
std::optional<std::string> ReadDcfFile(const std::filesystem::path& path);

/// Permissions of a configuration file that a write creates, where nothing else says.
inline constexpr std::filesystem::perms kNewDcfPermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::others_read;

/// Replaces the file's content at once: a new file beside it, with the old file's permissions,
/// renamed over it; a missing file is created with the permissions created. False when that is
/// refused or fails; the file is then as it was. A symbolic link or a file with a second name is
/// refused, never written through.
bool WriteDcfFile(const std::filesystem::path& path, std::string_view text,
                  std::filesystem::perms created = kNewDcfPermissions);
