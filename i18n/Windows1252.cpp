/*
 * Decodes Windows-1252 to UTF-16 one byte at a time: a table supplies the characters for 0x80 to
 * 0x9F, and other bytes are widened unchanged. The string version cuts its input at the first zero
 * and sends each remaining byte through the single-byte version.
 */
#include "Windows1252.h"

#include <array>

namespace {

/// The bytes whose characters differ from their Latin-1 values.
constexpr unsigned char kFirstCodePageByte = 0x80;
constexpr unsigned char kLastCodePageByte = 0x9F;

/// Characters of the bytes 0x80 to 0x9F in byte order.
constexpr std::array<char16_t, kLastCodePageByte - kFirstCodePageByte + 1> kCodePageCharacters{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

} // namespace

char16_t Windows1252ToChar16(unsigned char byte) {
    if (byte >= kFirstCodePageByte && byte <= kLastCodePageByte) {
        // The table starts at 0x80, so byte 0x85 reads index 5 and gives 0x2026.
        return kCodePageCharacters[byte - kFirstCodePageByte];
    }
    return static_cast<char16_t>(byte);
}

std::u16string Windows1252ToUtf16(std::string_view bytes) {
    // Without a zero, find returns npos and substr keeps all the bytes.
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    std::u16string result;
    result.reserve(text.size());
    for (const char byte : text) {
        result.push_back(Windows1252ToChar16(static_cast<unsigned char>(byte)));
    }
    return result;
}
