#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

/// Longest text of a file that a message quotes whole.
inline constexpr std::size_t kPrintableLengthMax = 80;

/// Text from a file as a message may show it: control characters (an escape sequence would drive
/// the terminal) written as \xNN, and anything past kPrintableLengthMax bytes cut off at a
/// character's start, with how long it was.
inline std::string PrintableText(std::string_view text) {
    std::string shown;
    std::size_t end = text.size() <= kPrintableLengthMax ? text.size() : kPrintableLengthMax;
    // A UTF-8 character is not split: its following bytes are 10xxxxxx.
    while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    for (const char c : text.substr(0, end)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    if (end < text.size()) {
        shown += "… (" + std::to_string(text.size()) + " bytes)";
    }
    return shown;
}
