#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// JSON strings for the command line: the bytes that need no escape, which the batch readers rely
// on too, and quoting with escapes and invalid UTF-8 replaced. The signature, batch and check
// outputs write their strings with it.

/// The bytes a JSON string holds as they are, whatever surrounds them: printable ASCII but the
/// quote and the backslash. A control character must be escaped, and a byte beyond ASCII belongs
/// to a UTF-8 sequence that must be checked.
inline constexpr std::array<bool, 256> kPlainJsonBytes = [] {
    std::array<bool, 256> plain{};
    for (std::size_t byte = 0x20; byte < 0x80; ++byte) {
        plain[byte] = byte != '"' && byte != '\\';
    }
    return plain;
}();

inline bool IsPlainJsonByte(char c) {
    return kPlainJsonBytes[static_cast<unsigned char>(c)];
}

/// The most bytes WriteQuoted writes for a text of this many bytes: quotes, and "\u001f" for a
/// control character.
constexpr std::size_t MostQuotedBytes(std::size_t textBytes) {
    return 6 * textBytes + 2;
}

/// Writes text as a JSON string, quoted, escaped, invalid UTF-8 replaced by U+FFFD, at `to`, which
/// has room for MostQuotedBytes; returns where it ends.
char* WriteQuoted(char* to, std::string_view text);
/// The same appended to `out`.
void AppendQuoted(std::string& out, std::string_view text);
std::string Quoted(std::string_view text);
