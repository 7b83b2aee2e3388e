#pragma once

#include "common/PrintableText.h"
#include "common/Utf8Path.h"

#include <filesystem>
#include <string>

// How the command line writes a file's name: its bytes in JSON, escaped in a message so that no
// name can drive the terminal. The commands on configuration files share these.

/// A file's name as its bytes, for JSON, which escapes them itself.
inline std::string FileName(const std::filesystem::path& path) {
    return Utf8Path(path);
}

/// A file's name in a message, escaped as values are.
inline std::string FileText(const std::filesystem::path& path) {
    constexpr bool kBackslashSeparates = std::filesystem::path::preferred_separator == '\\';
    return EscapedText(FileName(path), !kBackslashSeparates);
}
