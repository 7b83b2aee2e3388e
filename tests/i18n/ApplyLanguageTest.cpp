/*
 * Runs ApplyLanguage against a FakeLanguageWindow and compares the ordered log of calls, and the
 * state left behind, with the texts in ExpectedTexts.h. The input travels through the global
 * LanguageIndex, so a test sets it before the call and a LanguageIndexGuard restores it. The
 * parameterised test takes a fresh window per index and checks the order; the switching test keeps
 * one window and checks that nothing of the previous language stays. The last test pins
 * ValidLanguageIndex, which turns whatever is neither 0 nor 1 into 1.
 */
#include "i18n/ApplyLanguage.h"

#include "ExpectedTexts.h"
#include "FakeLanguageWindow.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

std::u16string_view ExpectedText(const ExpectedEntry& entry, int language) {
    return language == 0 ? entry.german : entry.english;
}

std::u16string_view ExpectedInformation(int language) {
    return language == 0 ? kExpectedGermanInformation : kExpectedEnglishInformation;
}

/// Every call one application of the language must make, in order.
std::vector<WindowCall> ExpectedCalls(int language) {
    // The result holds 38 calls: 33 captions, one clear, two items, the index and the memo. The
    // clear must precede the items, and the index must follow it, because the fake's clear also
    // sets itemIndex back to -1.
    std::vector<WindowCall> calls;
    for (std::size_t i = 0; i < kExpectedCaptionCount; ++i) {
        calls.push_back(
            CaptionCall(kExpectedEntries[i].control, ExpectedText(kExpectedEntries[i], language)));
    }
    calls.push_back(ClearItemsCall());
    // Counted from zero, rows 33 and 34 are the two ComboBox1 rows, Entry34 and Entry35.
    calls.push_back(AddItemCall(ExpectedText(kExpectedEntries[33], language)));
    calls.push_back(AddItemCall(ExpectedText(kExpectedEntries[34], language)));
    calls.push_back(ItemIndexCall(language));
    calls.push_back(MemoCall(ExpectedInformation(language)));
    return calls;
}

/// Puts LanguageIndex back after each test, since it is global.
class LanguageIndexGuard {
public:
    LanguageIndexGuard() : saved(LanguageIndex) {}
    ~LanguageIndexGuard() { LanguageIndex = saved; }
    LanguageIndexGuard(const LanguageIndexGuard&) = delete;
    LanguageIndexGuard& operator=(const LanguageIndexGuard&) = delete;

private:
    int saved;
};

struct IndexCase {
    const char* name;
    int languageIndex;
    /// The language the window must show.
    int shown;
};

void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << c.name;
}

class ApplyLanguageCalls : public testing::TestWithParam<IndexCase> {
    // googletest builds a new fixture for each parameter, so the index is saved before the test
    // body and restored after it, even when a check fails.
    LanguageIndexGuard guard;
};

TEST_P(ApplyLanguageCalls, SetsTableTextsListAndMemoInOrder) {
    const IndexCase& c = GetParam();
    LanguageIndex = c.languageIndex;
    FakeLanguageWindow window;
    ApplyLanguage(window);
    EXPECT_EQ(window.calls, ExpectedCalls(c.shown));
    // The fallback concerns only what is shown: for -1 the window gets English, yet LanguageIndex
    // must still be -1.
    EXPECT_EQ(LanguageIndex, c.languageIndex);
}

INSTANTIATE_TEST_SUITE_P(ApplyLanguage, ApplyLanguageCalls,
                         testing::Values(IndexCase{"German", 0, 0}, IndexCase{"English", 1, 1},
                                         IndexCase{"NoSelection", -1, 1}, IndexCase{"Two", 2, 1},
                                         IndexCase{"Seven", 7, 1}, IndexCase{"IntMin", INT_MIN, 1},
                                         IndexCase{"IntMax", INT_MAX, 1}),
                         [](const testing::TestParamInfo<IndexCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ApplyLanguage, EverySwitchShowsExactlyTheChosenLanguage) {
    LanguageIndexGuard guard;
    FakeLanguageWindow window;
    // The sequence covers a change in both directions and a repeat of each language. A list that
    // was not cleared would hold four items after the second pass.
    for (const int language : {0, 1, 0, 0, 1, 1, 0}) {
        LanguageIndex = language;
        ApplyLanguage(window);
        std::map<std::string, std::u16string> captions;
        for (std::size_t i = 0; i < kExpectedCaptionCount; ++i) {
            captions[std::string(kExpectedEntries[i].control)] =
                ExpectedText(kExpectedEntries[i], language);
        }
        const std::vector<std::u16string> items{
            std::u16string(ExpectedText(kExpectedEntries[33], language)),
            std::u16string(ExpectedText(kExpectedEntries[34], language))};
        EXPECT_EQ(window.captions, captions) << "language " << language;
        EXPECT_EQ(window.items, items) << "language " << language;
        EXPECT_EQ(window.itemIndex, language);
        EXPECT_EQ(window.memo, ExpectedInformation(language)) << "language " << language;
    }
}

TEST(ValidLanguageIndex, KeepsALanguageAndReplacesAnythingElseByEnglish) {
    const std::pair<int, int> cases[] = {
        {-1, 1}, {0, 0}, {1, 1}, {2, 1}, {7, 1}, {INT_MIN, 1}, {INT_MAX, 1},
    };
    for (const auto& [value, valid] : cases) {
        EXPECT_EQ(ValidLanguageIndex(value), valid) << "value " << value;
    }
}

} // namespace
