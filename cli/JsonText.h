#pragma once

#include "Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

// JSON strings for the command line and the writer of the one-signature and --batch answers: the
// bytes a JSON string holds as they are, quoting with escapes and invalid UTF-8 replaced, answers
// written into room made at once. The batch readers rely on the plain bytes too.
// Hand-written for speed, where nlohmann writes the other documents: --batch answers millions of
// requests, 2.4 million a second as measured (docs/benchmarks.md).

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

/// The most bytes a text of this many bytes takes as a JSON string: quotes, and "\u001f" for a
/// control character.
constexpr std::size_t MostQuotedBytes(std::size_t textBytes) {
    return 6 * textBytes + 2;
}

/// "00" to "FF": the upper-case hex pair of each byte value.
inline constexpr auto kHexPairs = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<std::array<char, 2>, 256> pairs{};
    for (std::size_t byte = 0; byte < pairs.size(); ++byte) {
        pairs[byte] = {digits[byte >> 4], digits[byte & 0xF]};
    }
    return pairs;
}();

/// Writes an answer behind what a string holds, into room made for the whole answer at once. Each
/// piece is held against the room's end first: one that would pass it makes more room, so a room
/// made too small costs a copy, and nothing is ever written past the string's end.
class AnswerWriter {
public:
    /// Room for `room` bytes behind what `out` holds.
    AnswerWriter(std::string& out, std::size_t room) : out_(out) {
        const std::size_t start = out.size();
        out.resize(start + room);
        at_ = out.data() + start;
        end_ = out.data() + out.size();
    }
    AnswerWriter(const AnswerWriter&) = delete;
    AnswerWriter& operator=(const AnswerWriter&) = delete;

    AnswerWriter& operator<<(std::string_view text) {
        std::memcpy(Room(text.size()), text.data(), text.size());
        at_ += text.size();
        return *this;
    }
    AnswerWriter& operator<<(char c) {
        *Room(1) = c;
        ++at_;
        return *this;
    }
    /// A text of the tables (the hexadecimal caption, a reset text), in UTF-8.
    AnswerWriter& operator<<(std::u16string_view text) {
        if (std::ranges::any_of(text, [](char16_t c) { return c >= 0x80; })) {
            return *this << ToUtf8(text);
        }
        at_ = std::ranges::transform(text, Room(text.size()), [](char16_t c) {
                  return static_cast<char>(c);
              }).out;
        return *this;
    }
    AnswerWriter& operator<<(std::int64_t value) {
        // 20 characters hold every 64-bit number.
        constexpr std::size_t kMostDigits = 20;
        char* const to = Room(kMostDigits);
        at_ = std::to_chars(to, to + kMostDigits, value).ptr;
        return *this;
    }
    /// The text as a JSON string: quoted, escaped, invalid UTF-8 replaced by U+FFFD.
    void Quoted(std::string_view text) {
        at_ = WriteQuoted(Room(MostQuotedBytes(text.size())), text);
    }
    /// Upper-case hex pairs separated by single blanks.
    void HexPairs(std::span<const std::uint8_t> bytes) {
        char* to = Room(3 * bytes.size());
        for (const std::uint8_t byte : bytes) {
            std::memcpy(to, kHexPairs[byte].data(), 2);
            to[2] = ' ';
            to += 3;
        }
        // No blank after the last pair.
        at_ = bytes.empty() ? to : to - 1;
    }
    /// Ends the answer: the string holds what was written, and no room behind it.
    void Finish() {
        out_.resize(static_cast<std::size_t>(at_ - out_.data()));
        end_ = at_;
    }

private:
    /// Writes text as a JSON string at `to`, which has room for MostQuotedBytes; returns where it
    /// ends.
    static char* WriteQuoted(char* to, std::string_view text);
    /// Where the next `bytes` bytes go, after more room is made where less is left.
    char* Room(std::size_t bytes) {
        if (bytes > static_cast<std::size_t>(end_ - at_)) [[unlikely]] {
            Grow(bytes);
        }
        return at_;
    }
    void Grow(std::size_t bytes);

    std::string& out_;
    char* at_;
    char* end_;
};

/// The text as a JSON string appended to `out`.
void AppendQuoted(std::string& out, std::string_view text);
/// The text as a JSON string, as messages show a text given.
std::string Quoted(std::string_view text);
