#include "canopen/SdoAbortCode.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

TEST(SdoAbortCodes, EveryCode_HasWordsOfItsOwnInBothLanguages) {
    std::set<std::uint32_t> codes;
    std::set<std::string> german;
    std::set<std::string> english;
    for (const SdoAbortCodeRow& row : SdoAbortCodes()) {
        const std::string code = SdoAbortCodeText(row.code);
        EXPECT_TRUE(codes.insert(row.code).second) << code << " is in the table twice";
        for (const auto& [language, seen] :
             {std::pair{kGerman, &german}, std::pair{kEnglish, &english}}) {
            const std::string words = SdoAbortWords(row.code, language);
            EXPECT_EQ(words, Text(row.words, language)) << code << " is not found by its code";
            EXPECT_FALSE(words.empty()) << code;
            EXPECT_TRUE(seen->insert(words).second) << code << " shares its words: " << words;
        }
    }
}

TEST(SdoAbortCodes, UnknownCode_IsNamedInBothLanguages) {
    // Beside every code, between two codes of one group, and none at all.
    for (const std::uint32_t code : {0x0BADC0DEu, 0x05040006u, 0u}) {
        const std::string text = SdoAbortCodeText(code);
        EXPECT_EQ(SdoAbortWords(code, kEnglish), "unknown abort code " + text);
        EXPECT_EQ(SdoAbortWords(code, kGerman), "unbekannter Abbruchcode " + text);
    }
    EXPECT_EQ(SdoAbortCodeText(0x0BADC0DE), "0x0BADC0DE");
    EXPECT_EQ(SdoAbortCodeText(0x05030000), "0x05030000");
}
