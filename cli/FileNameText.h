#pragma once

#include "common/PrintableText.h"

#include <filesystem>
#include <string>

/// A file's name as its bytes, for JSON, which escapes them itself.
inline std::string FileName(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

/// A file's name in a message, escaped as values are.
inline std::string FileText(const std::filesystem::path& path) {
    constexpr bool kBackslashSeparates = std::filesystem::path::preferred_separator == '\\';
    return EscapedText(FileName(path), !kBackslashSeparates);
}
