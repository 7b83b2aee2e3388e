/*
 * Checks the conversion between UTF-8 and UTF-16, in both directions, for well-formed and
 * malformed text.
 */
#include "cli/Utf8.h"

#include <gtest/gtest.h>

namespace {

// Characters of one to four bytes: 10 bytes become 5 UTF-16 units, the last two a surrogate pair.
TEST(Utf8, RoundTripsEveryPlane) {
    const std::string text = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(ToUtf16(text), u"a\u00E4\u20AC\U0001F600");
    EXPECT_EQ(ToUtf8(ToUtf16(text)), text);
}

// A malformed sequence gives one U+FFFD, not one per byte.
TEST(Utf8, InvalidInputBecomesReplacementCharacters) {
    EXPECT_EQ(ToUtf16("\xFF"), u"\uFFFD");
    EXPECT_EQ(ToUtf16("\xC3"), u"\uFFFD");          // cut short
    EXPECT_EQ(ToUtf16("\xC0\xAF"), u"\uFFFD");      // overlong
    EXPECT_EQ(ToUtf16("\xED\xA0\x80"), u"\uFFFD");  // encoded surrogate
    EXPECT_EQ(ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx"); // unpaired surrogate
}

} // namespace
