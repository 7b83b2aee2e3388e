/*
 * Checks the decoding of Windows-1252 bytes to UTF-16, first byte by byte and then for whole
 * texts. The first two tests together cover all 256 byte values: 0x80 to 0x9F against a
 * written-out table, the rest against their own value. The third fixes where a text ends.
 */
#include "i18n/Windows1252.h"

#include <gtest/gtest.h>
#include <string_view>

namespace {

using namespace std::string_view_literals;

TEST(Windows1252ToChar16, CodePageRangeFollowsWindows) {
    // 0x80 to 0x9F; the unassigned 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep their values.
    constexpr std::u16string_view expected =
        u"\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D"
        u"\u017D\u008F\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A"
        u"\u0153\u009D\u017E\u0178";
    // The loop below indexes this table with byte - 0x80, up to 31, so a shorter table must end
    // the test here.
    ASSERT_EQ(expected.size(), 0x20u);
    for (unsigned byte = 0x80; byte <= 0x9F; ++byte) {
        EXPECT_EQ(Windows1252ToChar16(static_cast<unsigned char>(byte)), expected[byte - 0x80])
            << std::hex << "byte 0x" << byte;
    }
}

TEST(Windows1252ToChar16, AsciiAndLatin1RangesKeepTheirValues) {
    // The counter is wider than a byte on purpose: an unsigned char would wrap from 0xFF to 0 and
    // the loop would not end.
    for (unsigned byte = 0x00; byte <= 0xFF; ++byte) {
        if (byte >= 0x80 && byte <= 0x9F) {
            continue;
        }
        EXPECT_EQ(Windows1252ToChar16(static_cast<unsigned char>(byte)), char16_t(byte))
            << std::hex << "byte 0x" << byte;
    }
}

TEST(Windows1252ToUtf16, TextEndsAtFirstZeroByte) {
    struct Case {
        const char* name;
        std::string_view bytes;
        std::u16string_view text;
    };
    // The sv suffix keeps the zeros inside a literal. Built from a plain char pointer, the view
    // would already end at the first zero, and the function's own stop would go untested.
    const Case cases[] = {
        {"Empty", ""sv, u""},
        {"NoZeroTakesEveryByte", "Sprache"sv, u"Sprache"},
        {"ZeroFilledSlot", "Sprache\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"sv, u"Sprache"},
        {"BytesAfterZeroIgnored", "Print\0Drucken"sv, u"Print"},
        {"LeadingZero", "\0Print"sv, u""},
        {"SpacesKept", "     Print\0"sv, u"     Print"},
        {"HighBytesOneCharacterEach", "\x80\x81\x9F\xA0\xFF"sv, u"\u20AC\u0081\u0178\u00A0\u00FF"},
        {"UmlautIsOneLetter", "Z\xE4hl"sv, u"Z\u00E4hl"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Windows1252ToUtf16(c.bytes), c.text) << c.name;
    }
}

} // namespace
