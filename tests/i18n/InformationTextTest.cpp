/*
 * Checks that InformationText returns the German text for 0 and the English one for the other
 * values tried, down to INT_MIN and up to INT_MAX.
 */
#include "i18n/InformationText.h"

#include "ExpectedTexts.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(InformationText, ZeroGivesGermanEveryOtherValueEnglish) {
    struct Case {
        const char* name;
        int language;
        std::u16string_view text;
        // Written as a number of its own, so a change made alike in the library and in
        // ExpectedTexts.h still fails if it alters the length.
        std::size_t length;
    };
    const Case cases[] = {
        {"German", 0, kExpectedGermanInformation, 510},
        {"English", 1, kExpectedEnglishInformation, 385},
        {"Two", 2, kExpectedEnglishInformation, 385},
        {"MinusOne", -1, kExpectedEnglishInformation, 385},
        {"IntMin", INT_MIN, kExpectedEnglishInformation, 385},
        {"IntMax", INT_MAX, kExpectedEnglishInformation, 385},
    };
    for (const Case& c : cases) {
        const std::u16string text = InformationText(c.language);
        EXPECT_EQ(text.size(), c.length) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

} // namespace
