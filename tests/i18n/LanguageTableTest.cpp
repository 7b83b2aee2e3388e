/*
 * Compares LanguageTable with kExpectedEntries row by row, then looks at the raw bytes beneath the
 * texts. Each parameterised test runs once per row index, which addresses both tables.
 * LanguageSlot gives the fixed-width bytes of one language and LanguageText the decoded UTF-16, so
 * padding and decoding are checked apart.
 */
#include "i18n/LanguageTable.h"

#include "ExpectedTexts.h"

#include <climits>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// One index is used for both tables, so unequal sizes would read past the end of one or leave rows
// of the other unchecked.
static_assert(std::size(kExpectedEntries) == LanguageTable.size());

class LanguageTableRows : public testing::TestWithParam<std::size_t> {};

TEST_P(LanguageTableRows, ShowsExpectedTexts) {
    const ExpectedEntry& expected = kExpectedEntries[GetParam()];
    const LanguageEntry& entry = LanguageTable[GetParam()];
    EXPECT_EQ(entry.control, expected.control);
    EXPECT_EQ(entry.width, expected.width);
    EXPECT_EQ(LanguageText(entry, kGerman), expected.german);
    EXPECT_EQ(LanguageText(entry, kEnglish), expected.english);
}

TEST_P(LanguageTableRows, SlotsAreZeroAfterTheirText) {
    const LanguageEntry& entry = LanguageTable[GetParam()];
    for (const int language : {kGerman, kEnglish}) {
        const std::string_view slot = LanguageSlot(entry, language);
        ASSERT_EQ(slot.size(), entry.width);
        const std::size_t end = slot.find('\0');
        // This must stop the test: searching on from npos finds nothing, so the padding check
        // below would pass for a slot without a zero.
        ASSERT_NE(end, std::string_view::npos) << "language " << language << " has no zero";
        EXPECT_EQ(slot.find_first_not_of('\0', end), std::string_view::npos)
            << "language " << language;
    }
    // The two slots lie one after the other, so with a width of 30 the bytes from 60 onwards
    // belong to neither.
    for (std::size_t i = 2 * entry.width; i < entry.slotBytes.size(); ++i) {
        EXPECT_EQ(entry.slotBytes[i], '\0') << "byte " << i << " after the English slot";
    }
}

TEST_P(LanguageTableRows, InvalidLanguageReadsTheEnglishSlot) {
    const LanguageEntry& entry = LanguageTable[GetParam()];
    const std::string_view english = LanguageSlot(entry, kEnglish);
    for (const int language : {-1, 2, 7, INT_MIN, INT_MAX}) {
        const std::string_view slot = LanguageSlot(entry, language);
        // Comparing addresses proves that the same slot is read, not merely one with equal text.
        EXPECT_EQ(slot.data(), english.data()) << "language " << language;
        EXPECT_EQ(slot.size(), english.size()) << "language " << language;
    }
}

INSTANTIATE_TEST_SUITE_P(LanguageTable, LanguageTableRows,
                         testing::Range<std::size_t>(0, std::size(kExpectedEntries)),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return std::string(kExpectedEntries[info.param].name);
                         });

TEST(LanguageText, NonAsciiLettersArriveAsSingleLetters) {
    // In "Safety Zählrichtung" the ä stands at position 8 of 19 letters. Were it to arrive as two
    // characters, the size would be 20.
    struct Case {
        const char* name;
        std::size_t entry;
        std::size_t position;
        char16_t letter;
        std::size_t length;
    };
    const Case cases[] = {
        {"Label36Zaehlrichtung", 20, 8, u'\u00E4', 19},
        {"Label40Zaehlrichtung", 25, 8, u'\u00E4', 19},
        {"Label38Geschwindigkeit", 27, 13, u'\u00ED', 37},
    };
    for (const Case& c : cases) {
        const std::u16string text = LanguageText(LanguageTable[c.entry], kGerman);
        EXPECT_EQ(text.size(), c.length) << c.name;
        EXPECT_EQ(text.at(c.position), c.letter) << c.name;
    }
}

} // namespace
