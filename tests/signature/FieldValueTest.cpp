/*
 * Checks the lenient conversion of field texts, which reads as far as it can and gives a 32-bit
 * number for any text. A table fixes the single rules, further tests cover the 69-character limit
 * and UTF-8 input, and generated texts are compared with `reference::ConvertLikeWindow`. Every
 * route to a value must agree: UTF-16 text, UTF-8 text, a window's edit and, for numbers, the
 * `std::int64_t` overloads. `ReadWholeNumber`, the strict counterpart, is checked here only for
 * treating both encodings alike.
 */
#include "signature/FieldValue.h"

#include "FakeWindow.h"
#include "support/SignatureReference.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// One text with its result in each type, since the two conversions differ outside the range that
// both can hold.
struct ConversionCase {
    const char* name;
    const char* text;
    std::int32_t signedValue;
    std::uint32_t unsignedValue;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class FieldConversionTable : public testing::TestWithParam<ConversionCase> {};

TEST_P(FieldConversionTable, BothConversions) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(ConvertSigned(U(c.text)), c.signedValue);
    EXPECT_EQ(ConvertUnsigned(U(c.text)), c.unsignedValue);
    EXPECT_EQ(ConvertSigned(std::string_view(c.text)), c.signedValue);
    EXPECT_EQ(ConvertUnsigned(std::string_view(c.text)), c.unsignedValue);

    FakeWindow window;
    // The edit is only a carrier for the text: the readers get its name and no field rule, so the
    // same edit serves the signed and the unsigned reading.
    window.edits["Edit17"] = U(c.text);
    EXPECT_EQ(ReadFieldValue(window, "Edit17"), c.signedValue);
    EXPECT_EQ(ReadFieldValueUnsigned(window, "Edit17"), c.unsignedValue);
}

// Signed and unsigned treat overflow differently: a signed result that does not fit becomes 0, an
// unsigned one stops at 4294967295. A minus sign wraps the unsigned result, so "-5" gives
// 4294967296 - 5 = 4294967291, but "-4294967296" already overflows before the sign counts and
// gives 4294967295. The prefix "0x" works only at the very start: " 0x1A" is read as decimal after
// the blank and stops at the x with 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, FieldConversionTable,
    testing::Values(
        ConversionCase{"HexUpperDigits", "0x1A", 26, 26},
        ConversionCase{"HexLowerDigits", "0x1a", 26, 26}, ConversionCase{"Decimal", "26", 26, 26},
        ConversionCase{"UpperCaseX", "0X1A", 0, 0}, ConversionCase{"BlankBeforeHex", " 0x1A", 0, 0},
        ConversionCase{"BlankBeforeDecimal", " 26", 26, 26},
        ConversionCase{"TrailingLetters", "26abc", 26, 26},
        ConversionCase{"InnerBlank", "12 34", 12, 12}, ConversionCase{"HexStopsAtG", "0x1G", 1, 1},
        ConversionCase{"Empty", "", 0, 0}, ConversionCase{"Letters", "abc", 0, 0},
        ConversionCase{"PrefixOnly", "0x", 0, 0},
        ConversionCase{"LeadingZeroIsNotOctal", "017", 17, 17},
        ConversionCase{"PlusSign", "+5", 5, 5}, ConversionCase{"MinusFive", "-5", -5, 4294967291u},
        ConversionCase{"MinusOne", "-1", -1, 4294967295u},
        ConversionCase{"BlankAfterSign", "- 5", 0, 0},
        ConversionCase{"SignAfterPrefix", "0x-5", 0, 0},
        ConversionCase{"HexSignedMax", "0x7FFFFFFF", 2147483647, 2147483647u},
        ConversionCase{"HexAboveSignedMax", "0x80000000", 0, 2147483648u},
        ConversionCase{"DecimalAboveSignedMax", "2147483648", 0, 2147483648u},
        ConversionCase{"SignedMin", "-2147483648", -2147483647 - 1, 2147483648u},
        ConversionCase{"BelowSignedMin", "-2147483649", 0, 2147483647u},
        ConversionCase{"HexUnsignedMax", "0xFFFFFFFF", 0, 4294967295u},
        ConversionCase{"AboveUnsignedMax", "4294967296", 0, 4294967295u},
        ConversionCase{"HexAboveUnsignedMax", "0x100000000", 0, 4294967295u},
        ConversionCase{"NegativeAboveUnsignedMax", "-4294967296", 0, 4294967295u},
        ConversionCase{"TabBeforeDecimal", "\t7", 7, 7},
        ConversionCase{"HugeDecimal", "99999999999999999999999999", 0, 4294967295u}),
    [](const auto& info) { return info.param.name; });

TEST(FieldConversion, ReadsOnlyTheFirst69Characters) {
    const std::u16string zeros(68, u'0');
    // The 7 is the 69th character and still counts; in the next line it is the 70th and is cut
    // off, which leaves only zeros.
    EXPECT_EQ(ConvertSigned(zeros + u"7"), 7);
    EXPECT_EQ(ConvertSigned(zeros + u"07"), 0);
    // Leading blanks use up the limit too, so no digit is left to read.
    EXPECT_EQ(ConvertSigned(std::u16string(100, u' ') + u"5"), 0);
    EXPECT_EQ(ConvertSigned(std::string(68, '0') + "7"), 7);
    EXPECT_EQ(ConvertSigned(std::string(68, '0') + "07"), 0);
}

/// A text in UTF-8 converts as the same text in UTF-16, also where a character outside ASCII
/// takes more bytes than code units before or across the 69th character.
TEST(FieldConversion, Utf8TextsConvertAsTheirUtf16) {
    // The long texts put the foreign character just before or after the limit. In 68 zeros, a 7
    // and U+00E4, the 7 is the 69th character and must be read in both encodings. U+1F600 takes
    // two UTF-16 units and four UTF-8 bytes, and U+D800 is half of a surrogate pair standing
    // alone.
    const std::u16string texts[] = {u"12\u00E4",
                                    u"\u00E412",
                                    u"\uFF11\uFF12",
                                    u"0x1\u20AC",
                                    u"\U0001F600"
                                    u"5",
                                    u"-\u00A07",
                                    std::u16string(67, u'0') + u"\u00E47",
                                    std::u16string(68, u'0') + u"7\u00E4",
                                    std::u16string(66, u'0') + u"\u20AC"
                                                               u"12",
                                    u"\xD800"
                                    u"5"};
    for (const std::u16string& text : texts) {
        const std::string bytes = reference::Utf8(text);
        EXPECT_EQ(ConvertSigned(bytes), ConvertSigned(text)) << bytes;
        EXPECT_EQ(ConvertUnsigned(bytes), ConvertUnsigned(text)) << bytes;
        EXPECT_EQ(ReadWholeNumber(bytes), ReadWholeNumber(text)) << bytes;
    }
    // Bytes that are no UTF-8 at all end a number like any character outside ASCII.
    EXPECT_EQ(ConvertSigned(std::string_view("12\xFF"
                                             "3")),
              12);
    // 0xC3 opens a two-byte sequence that the 5 does not continue; the number ends before its
    // first digit.
    EXPECT_EQ(ConvertUnsigned(std::string_view("\xC3"
                                               "5")),
              0);
    // A strict reading gives no number at all here, where the lenient one would keep the 5.
    EXPECT_EQ(ReadWholeNumber(std::string_view("5\x80")), std::nullopt);
}

std::u16string RandomFieldText(std::mt19937& random) {
    static constexpr char16_t alphabet[] =
        u"0123456789abcdefABCDEFxXgG+- \t\n\v\f\r.\u00A0\u2003\u3000\uFF10\u00E4";
    // "429496729" needs one more digit to land on either side of the unsigned limit: a 5 gives the
    // maximum, a 6 overflows.
    static constexpr std::u16string_view prefixes[] = {u"",  u"0x",  u"-",        u"+",
                                                       u" ", u"0x0", u"429496729"};
    std::u16string text(prefixes[random() % std::size(prefixes)]);
    // Most texts add at most 13 characters to the prefix; about one in eight may add up to 89,
    // enough to pass the 69-character limit.
    const std::size_t length = random() % (random() % 8 == 0 ? 90 : 14);
    for (std::size_t i = 0; i < length; ++i) {
        const bool digitRun = random() % 3 != 0;
        // The first 22 characters of the alphabet are the hexadecimal digits in both cases. The
        // other draw covers the whole alphabet, less the terminating zero that `std::size` counts.
        text += digitRun ? alphabet[random() % 22] : alphabet[random() % (std::size(alphabet) - 1)];
    }
    return text;
}

TEST(FieldConversion, AgreesWithCLibraryOnGeneratedTexts) {
    std::mt19937 random(20261216);
    for (int i = 0; i < 200000; ++i) {
        const std::u16string text = RandomFieldText(random);
        // One expected pair serves both encodings, so a difference between them shows up as well
        // as a difference from the model.
        const reference::WindowValues expected = reference::ConvertLikeWindow(text);
        ASSERT_EQ(ConvertSigned(text), expected.signedValue) << "text #" << i;
        ASSERT_EQ(ConvertUnsigned(text), expected.unsignedValue) << "text #" << i;
        const std::string bytes = reference::Utf8(text);
        ASSERT_EQ(ConvertSigned(bytes), expected.signedValue) << "UTF-8 text #" << i;
        ASSERT_EQ(ConvertUnsigned(bytes), expected.unsignedValue) << "UTF-8 text #" << i;
    }
}

// A number given directly must follow the rules of its text, not those of a cast: 0x100000000
// gives 0 signed and 4294967295 unsigned, while a cast to `std::uint32_t` would give 0.
TEST(FieldConversion, NumberConvertsAsItsDecimalText) {
    constexpr std::int64_t kNumbers[] = {
        0,          1,           -1,          0x7FFFFFFF,   0x80000000, -0x80000000, -0x80000001,
        0xFFFFFFFF, 0x100000000, -0xFFFFFFFF, -0x100000000, INT64_MAX,  INT64_MIN,
    };
    for (const std::int64_t number : kNumbers) {
        const std::string text = std::to_string(number);
        EXPECT_EQ(ConvertSigned(number), ConvertSigned(std::string_view(text))) << text;
        EXPECT_EQ(ConvertUnsigned(number), ConvertUnsigned(std::string_view(text))) << text;
    }
}

} // namespace
