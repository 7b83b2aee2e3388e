#pragma once

// A path as UTF-8 text, the same on every system, for messages, JSON and files that name it: a
// std::string made from a path would hold it in the code page on Windows.

#include <filesystem>
#include <string>

/// The path's UTF-8 bytes; std::system_error where the path is no text (on Windows, half of a
/// UTF-16 pair).
inline std::string Utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
