#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// Text from a file or the user made safe to show in a message: control characters and broken UTF-8
// escaped, a long text cut. Used wherever a message quotes a file's values or names.

/// Longest text of a file that a message quotes whole.
inline constexpr std::size_t kPrintableLengthMax = 80;

/// Bytes in the UTF-8 character at the start of text when it is a whole one that a terminal only
/// shows: 0 for a control character (C0, DEL, or C1 from U+0080 to U+009F, which a terminal may
/// take as the start of a command) and for a byte that starts no valid character.
inline std::size_t ShownCharacterLength(std::string_view text) {
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return lead < 0x20 || lead == 0x7F ? 0 : 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        low = lead == 0xC2 ? 0xA0 : 0x80; // C2 80 to C2 9F are the C1 controls
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t at = 2; at < length; ++at) {
        if (byte(at) < 0x80 || byte(at) > 0xBF) {
            return 0;
        }
    }
    return length;
}

/// Text as a message may show it, so that no text can drive the terminal or pass for another:
/// control characters and bytes that are no UTF-8 written as \xNN, and a backslash as \\ where
/// the text could otherwise forge an escape (a file name on Windows, where it separates folders,
/// keeps its own).
inline std::string EscapedText(std::string_view text, bool escapeBackslash = true) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = ShownCharacterLength(text.substr(at));
        if (length == 0) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X",
                          static_cast<unsigned>(static_cast<unsigned char>(text[at])));
            shown += escaped;
            ++at;
        } else {
            if (escapeBackslash && text[at] == '\\') {
                shown += '\\';
            }
            shown += text.substr(at, length);
            at += length;
        }
    }
    return shown;
}

/// Text from a file as a message may show it: escaped, and anything past kPrintableLengthMax
/// bytes cut off at a character's start, with how long it was.
inline std::string PrintableText(std::string_view text) {
    std::size_t end = text.size() <= kPrintableLengthMax ? text.size() : kPrintableLengthMax;
    // A UTF-8 character is not split: its following bytes are 10xxxxxx.
    while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    std::string shown = EscapedText(text.substr(0, end));
    if (end < text.size()) {
        shown += "… (" + std::to_string(text.size()) + " bytes)";
    }
    return shown;
}
