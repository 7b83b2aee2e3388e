#include "i18n/Messages.h"

#include <gtest/gtest.h>

TEST(Messages, Say_FillsEachPlaceholderInTheLanguagesOwnOrder) {
    EXPECT_EQ(Say(Message::GivenTwice, kEnglish, {"[1301]", "7", "90"}),
              "[1301] is given twice (lines 7 and 90)");
    EXPECT_EQ(Say(Message::GivenTwice, kGerman, {"[1301]", "7", "90"}),
              "[1301] steht zweimal da (Zeilen 7 und 90)");
    // A placeholder without an argument, and a per cent sign that is none, stay as they are.
    EXPECT_EQ(Say(Message::ValueRange, kEnglish, {"10%"}), "10% to %2");
}

TEST(Messages, LanguageOfAnIndex_GermanForZeroEnglishForEveryOther) {
    EXPECT_EQ(Text(Message::VerdictOk, LanguageOf(0)), "stimmt");
    for (const int index : {1, -1, 2, 255}) {
        EXPECT_EQ(Text(Message::VerdictOk, LanguageOf(index)), "ok") << index;
    }
}
