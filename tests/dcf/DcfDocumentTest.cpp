/*
 * Tests the reading of DCF text from its smallest parts upwards: section names, then integers and
 * node-ID formulas, then the functions that write a value back in the notation it was found in,
 * then whole documents. A document is built from text and asked for its sections, keys, values and
 * repeats; the offsets and line numbers it gives back are checked against the very text it was
 * built from. Bounds on what a document keeps are tested with a generated text of several
 * megabytes, read whole and in pieces.
 */
#include "dcf/DcfDocument.h"

#include "dcf/DcfEntries.h"
#include "dcf/DcfInteger.h"
#include "support/DcfDocumentSummary.h"

#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace {

// The whole name decides: a valid number followed by an unexpected word, as in 13FFName, gives no
// entry at all rather than object 0x13FF.
TEST(ParseSectionId, EntriesByTheirNumbers) {
    using Kind = DcfSectionId::Kind;
    // Both numbers are hexadecimal, so subA is sub-index 10. Letter case does not matter. 12345
    // has one digit too many for a 16-bit index, and sub100 would be 0x100, one more than a byte
    // can hold.
    const std::pair<const char*, std::optional<DcfSectionId>> cases[] = {
        {"1301sub5", DcfSectionId{Kind::SubObject, 0x1301, 5}},
        {"1003subA", DcfSectionId{Kind::SubObject, 0x1003, 10}},
        {"1a00SUB1", DcfSectionId{Kind::SubObject, 0x1A00, 1}},
        {"13FF", DcfSectionId{Kind::Object, 0x13FF, 0}},
        {"13ffValue", DcfSectionId{Kind::CompactValues, 0x13FF, 0}},
        {"DeviceInfo", std::nullopt},
        {"13FFName", std::nullopt},
        {"12345", std::nullopt},
        {"1301sub", std::nullopt},
        {"1301sub100", std::nullopt},
    };
    for (const auto& [name, id] : cases) {
        EXPECT_EQ(ParseSectionId(name), id) << name;
    }
}

TEST(ParseDcfInteger, NotationsAndNodeIdFormulas) {
    // The prefix picks the base as in C, so 031 is 3 * 8 + 1 = 25. Formulas are worked out for
    // node-ID 5, which makes $NODEID+0x180 come to 0x185. 0xFFFFFFFF must come out positive, which
    // a signed 32-bit result could not do.
    const std::pair<const char*, std::int64_t> values[] = {
        {"25", 25},
        {"0x19", 25},
        {"0X1a", 26},
        {"031", 25},
        {"0", 0},
        {"-5", -5},
        {" 7 ", 7},
        {"$NODEID+0x180", 0x185},
        {"0x80+$NODEID", 0x85},
        {"$nodeid + 2", 7},
        {"$NODEID", 5},
        {"$NODEID-1", 4},
        {"-1+$NODEID", 4},
        {"+0x101", 0x101},
        {"0xFFFFFFFF", 0xFFFFFFFF},
    };
    for (const auto& [text, value] : values) {
        const DcfInteger parsed = ParseDcfInteger(text, 5);
        EXPECT_EQ(parsed.error, DcfIntegerError::None) << text;
        EXPECT_EQ(parsed.value, value) << text;
    }
    // 08 fails because its leading zero makes it octal, where 8 is no digit. 0x10+0xF5 and
    // -5+0x10A would both come to 0x105, so it is their form that is refused, not their result.
    const std::pair<const char*, DcfIntegerError> errors[] = {
        {"", DcfIntegerError::Empty},
        {"abc", DcfIntegerError::Malformed},
        {"08", DcfIntegerError::Malformed},
        {"0x", DcfIntegerError::Malformed},
        {"1+", DcfIntegerError::Malformed},
        {"++1", DcfIntegerError::Malformed},
        {"1.5", DcfIntegerError::Malformed},
        {"0x1G", DcfIntegerError::Malformed},
        // Only the node-ID plus or minus one number is a sum that masters agree on.
        {"0x10+0xF5", DcfIntegerError::Malformed},
        {"-5+0x10A", DcfIntegerError::Malformed},
        {"$NODEID+$NODEID", DcfIntegerError::Malformed},
        {"1-$NODEID", DcfIntegerError::Malformed},
        {"$NODEID+1+1", DcfIntegerError::Malformed},
    };
    for (const auto& [text, error] : errors) {
        EXPECT_EQ(ParseDcfInteger(text, 5).error, error) << text;
    }
    // NoNodeId is reported only for a formula that is otherwise well formed. With both faults
    // present Malformed wins, since no node-ID could make that text readable.
    EXPECT_EQ(ParseDcfInteger("$NODEID+1", std::nullopt).error, DcfIntegerError::NoNodeId);
    EXPECT_EQ(ParseDcfInteger("$NODEID+x", std::nullopt).error, DcfIntegerError::Malformed);
}

/// A value written where the file gives a $NODEID formula stays a formula of the same form, which
/// reads back as the value.
TEST(NodeIdFormulaLike, SameFormAndReadsBackAsTheValue) {
    struct Case {
        const char* formula;
        std::int64_t value;
        std::optional<std::string> expected;
    };
    // The number written is the value less node-ID 5, in the base of the number it replaces: 0x107
    // - 5 gives 0x102, and 16 - 5 gives decimal 11. Blanks are dropped, but the spelling and the
    // place of the node-ID stay. A bare $NODEID has no base to follow and gets a hexadecimal
    // number. When the difference is negative the node-ID comes first, so 0x80+$NODEID with value
    // 2 becomes $NODEID-0x3.
    const Case cases[] = {
        {"$NODEID+0x100", 0x107, "$NODEID+0x102"},
        {" $NODEID + 0x100 ", 0x107, "$NODEID+0x102"},
        {"$nodeid+2", 16, "$nodeid+11"},
        {"0x80+$NODEID", 0x87, "0x82+$NODEID"},
        {"-1+$NODEID", 9, "4+$NODEID"},
        {"$NODEID", 5, "$NODEID"},
        {"$NODEID", 0x185, "$NODEID+0x180"},
        {"$NODEID-1", 3, "$NODEID-2"},
        {"$NODEID+0x100", 2, "$NODEID-0x3"},
        {"0x80+$NODEID", 2, "$NODEID-0x3"},
        {"0x105", 0x107, std::nullopt},
        {"$NODEID+$NODEID", 0x107, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> formula = NodeIdFormulaLike(c.formula, c.value, 5);
        EXPECT_EQ(formula, c.expected) << c.formula;
        // Cases without a formula end here. The others are read back with the same node-ID that
        // wrote them, since another one would give another value.
        if (formula) {
            const DcfInteger read = ParseDcfInteger(*formula, 5);
            EXPECT_EQ(read.error, DcfIntegerError::None) << *formula;
            EXPECT_EQ(read.value, c.value) << *formula;
        }
    }
}

/// A value written where the file gives a decimal number stays decimal; every other form is left
/// to the writer.
TEST(DecimalLike, DecimalStaysDecimal) {
    // The notation of the old text decides, and the new value is 50 throughout. A sign or blanks
    // around the digits do not matter, but a leading zero rules decimal out, which covers 031 and
    // also the plain 0. A lone sign has no digits and so no notation.
    const std::pair<const char*, std::optional<std::string>> cases[] = {{"25", "50"},
                                                                        {" 7 ", "50"},
                                                                        {"-3", "50"},
                                                                        {"0", std::nullopt},
                                                                        {"0x19", std::nullopt},
                                                                        {"031", std::nullopt},
                                                                        {"$NODEID+1", std::nullopt},
                                                                        {"", std::nullopt},
                                                                        {"+", std::nullopt}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(DecimalLike(text, 50), expected) << text;
    }
}

TEST(DcfDocument, SectionsKeysAndWhereValuesStand) {
    // The last line has no line end, and the two 1301 sections differ only in letter case, so they
    // name the same entry.
    const DcfDocument document(
        "; head\r\n[FileInfo]\r\nFileName = x.dcf \r\n\r\n[1301sub1]\r\n; note\r\n"
        "ParameterValue=1\r\n\r\n[1301Sub1]\r\nParameterValue=2");
    EXPECT_EQ(document.LineEnd(), "\r\n");
    const DcfSection* info = document.FindSection("fileinfo");
    ASSERT_NE(info, nullptr);
    const DcfKey* name = DcfDocument::FindKey(*info, "FILENAME");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(document.Value(*name), "x.dcf");
    EXPECT_EQ(name->line, 3u);

    // The first of two sections of the same entry counts.
    const DcfSection* direction =
        document.FindSection(DcfSectionId{DcfSectionId::Kind::SubObject, 0x1301, 1});
    ASSERT_NE(direction, nullptr);
    EXPECT_EQ(document.Value(direction->keys.at(0)), "1");
    // contentEnd lies behind the line end of the last key but before the blank line, so text
    // inserted there joins this section and the gap to the next one remains.
    EXPECT_EQ(document.Text().substr(direction->contentEnd, 4), "\r\n[1");
}

TEST(DcfDocument, EveryLineEnd_EndsLines) {
    struct LineCase {
        const char* name;
        const char* text;
        std::string_view lineEnd;
        std::size_t keyLine;
        /// The text after the key's line end.
        std::string_view afterKey;
    };
    const LineCase cases[] = {
        {"Lf", "[A]\nk=1\nm=2\n", "\n", 2, "m=2\n"},
        {"CrLf", "[A]\r\nk=1\r\nm=2", "\r\n", 2, "m=2"},
        {"LoneCr", "; head\r[A]\rk=1\rm=2\r", "\r", 3, "m=2\r"},
        {"LoneCrBeforeCrLf", "[A]\r\r\nk=1\r\r\nm=2", "\r", 3, "\r\nm=2"},
        {"Utf8SignatureBeforeSection", "\xEF\xBB\xBF[A]\r\nk=1", "\r\n", 2, ""},
        {"Utf8SignatureBeforeBlanks", "\xEF\xBB\xBF  [A]\nk=1\n", "\n", 2, ""},
    };
    // "[A]" is the section of object 0x000A.
    DcfInterest keepsA;
    keepsA.objects.set(0xA);
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DcfDocument document(c.text, keepsA);
        EXPECT_EQ(document.LineEnd(), c.lineEnd);
        const DcfSection* section = document.FindSection("a");
        ASSERT_NE(section, nullptr);
        const DcfKey* key = DcfDocument::FindKey(*section, "K");
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->line, c.keyLine);
        EXPECT_EQ(document.Value(*key), "1");
        // The key's lineEnd is the offset just past its line end. For a key that ends the text it
        // equals the text size, where substr still gives an empty string; anything larger would
        // throw.
        EXPECT_EQ(document.Text().substr(key->lineEnd), c.afterKey);
    }
    // A text without a line end still needs an answer for whoever adds lines to it, and that is
    // \n.
    EXPECT_EQ(DcfDocument("[A]").LineEnd(), "\n");
}

/// The value text is replaced where the document says it stands, as a rewrite replaces it.
TEST(DcfDocument, CommentAfterValue_NotPartOfItAndKeptByReplacement) {
    struct CommentCase {
        const char* line;
        std::string_view value;
        const char* replaced;
    };
    // A semicolon starts a comment only after a blank or tab, so 0x101;note is all value, and a;b
    // ; c ; d is cut at its second semicolon. An empty value has a place too: directly behind the
    // equals sign when a comment follows, so that the blank before the semicolon survives, but
    // behind the blanks when nothing follows.
    const CommentCase cases[] = {
        {"ParameterValue=0x101 ; note", "0x101", "ParameterValue=0x202 ; note"},
        {"ParameterValue = 0x101\t;note", "0x101", "ParameterValue = 0x202\t;note"},
        {"ParameterValue=0x101  ;", "0x101", "ParameterValue=0x202  ;"},
        {"ParameterValue=0x101;note", "0x101;note", "ParameterValue=0x202"},
        {"ParameterValue=a;b ; c ; d", "a;b", "ParameterValue=0x202 ; c ; d"},
        {"ParameterValue= ; note", "", "ParameterValue=0x202 ; note"},
        {"ParameterValue=;note", ";note", "ParameterValue=0x202"},
        {"ParameterValue=  ", "", "ParameterValue=  0x202"},
    };
    for (const CommentCase& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text = std::string("[1301sub1]\r\n") + c.line + "\r\nx=1\r\n";
        const DcfDocument document(text);
        const DcfKey& key = document.Sections()[0].keys.at(0);
        EXPECT_EQ(document.Value(key), c.value);
        // valueBegin and valueEnd are offsets into the whole text, with the end exclusive. For an
        // empty value they are equal, and replace then inserts.
        const std::string replaced =
            std::string(text).replace(key.valueBegin, key.valueEnd - key.valueBegin, "0x202");
        EXPECT_EQ(replaced, std::string("[1301sub1]\r\n") + c.replaced + "\r\nx=1\r\n");
    }
}

TEST(DcfDocument, RepeatedSectionsAndKeys_FirstCountsAndRepeatsRecorded) {
    const DcfDocument document("[FileInfo]\n"    // 1
                               "A=1\n"           // 2
                               "a = 2\n"         // 3
                               "[1301sub1]\n"    // 4
                               "Value=1\n"       // 5
                               "[1301SUB01]\n"   // 6: the same entry
                               "Value=2\n"       // 7
                               "[fileinfo]\n"    // 8: the same name
                               "[1301sub1]\n"    // 9: a third time, not kept
                               "Value=3\n"       // 10
                               "[1302sub1]\n"    // 11
                               "A=1\nA=2\nA=3"); // 12-14
    const std::span<const DcfSection> sections = document.Sections();
    ASSERT_EQ(sections.size(), 5u);
    const std::size_t repeatLines[] = {8, 6, 9, 0, 0};
    for (std::size_t i = 0; i < sections.size(); ++i) {
        EXPECT_EQ(document.RepeatLine(sections[i]), repeatLines[i]) << sections[i].name;
    }
    EXPECT_EQ(sections[4].name, "1302sub1");
    EXPECT_EQ(document.FindSection("FILEINFO"), &sections[0]);
    EXPECT_EQ(document.FindSection(DcfSectionId{DcfSectionId::Kind::SubObject, 0x1301, 1}),
              &sections[1]);

    const DcfSection& info = sections[0];
    EXPECT_EQ(DcfDocument::FindKey(info, "a"), &info.keys[0]);
    // RepeatOf steps from one key to the next of the same name and ends in null, so the repeats of
    // a key can be walked as a chain.
    EXPECT_EQ(DcfDocument::RepeatOf(info, info.keys[0]), &info.keys[1]);
    EXPECT_EQ(DcfDocument::RepeatOf(info, info.keys[1]), nullptr);
    const DcfSection& last = sections[4];
    EXPECT_EQ(DcfDocument::RepeatOf(last, last.keys[0]), &last.keys[1]);
    EXPECT_EQ(DcfDocument::RepeatOf(last, last.keys[1]), &last.keys[2]);
    EXPECT_EQ(DcfDocument::RepeatOf(last, last.keys[2]), nullptr);

    // Each repeat holds the name as the repeat spells it, the line of the first occurrence and its
    // own line, in file order. The first occurrence stays the reference, so the third A gives 12
    // and 14, not 13 and 14.
    const std::vector<DcfRepeat> repeats = {
        {"FileInfo/a", 2, 3}, {"1301SUB01", 4, 6},    {"fileinfo", 1, 8},
        {"1301sub1", 4, 9},   {"1302sub1/A", 12, 13}, {"1302sub1/A", 12, 14},
    };
    EXPECT_EQ(document.Repeats(), repeats);
}

/// However large or repetitive a file, what a reading keeps stays small: sections of interest
/// beyond 4 MiB or 65536 keys are cut, and refused where a signature reads them, and repeats
/// beyond the thousandth are counted.
TEST(DcfDocument, HugeSectionsAndRepeats_KeptWithinBounds) {
    std::string text = "[1301sub1]\nParameterValue=1\n[1301sub2]\n";
    for (int i = 0; i < 70000; ++i) {
        text += "k" + std::to_string(i) + "=1\n";
    }
    // Of these 1500 repeats only the first is kept as a section, which makes four sections in all.
    // The list takes 1000 repeats and the other 500 are only counted.
    for (int i = 0; i < 1500; ++i) {
        text += "[1301sub1]\n";
    }
    // A single line of 5 MiB of blanks takes this section past the 4 MiB limit before its key is
    // reached.
    text += "[1301sub3]\n" + std::string(5 * 1024 * 1024, ' ') + "\nParameterValue=1\n";
    // Both ways of reading must end in the same document, although the long line spans many
    // pieces.
    for (const bool inPieces : {false, true}) {
        const DcfDocument document =
            inPieces ? dcf_document_summary::ReadInPieces(text, 128 * 1024) : DcfDocument(text);
        const std::span<const DcfSection> sections = document.Sections();
        ASSERT_EQ(sections.size(), 4u);
        EXPECT_FALSE(sections[0].cut);
        EXPECT_TRUE(sections[1].cut);
        // The first section holds one of the keys that may be kept.
        EXPECT_EQ(sections[1].keys.size(), 0x10000u - 1);
        EXPECT_TRUE(sections[3].cut);
        EXPECT_EQ(document.Repeats().size(), 1000u);
        EXPECT_EQ(document.RepeatsNotListed(), 500u);
        const std::optional<DcfEntry> entry = FindEntry(document, ObjectEntry{0x1301, 2});
        // A cut section still yields an entry, but one with a fault. Were it not found at all, a
        // parameter that is in the file would pass for a missing one.
        ASSERT_TRUE(entry);
        EXPECT_NE(entry->fault.find("is not read"), std::string::npos) << entry->fault;
    }
}

TEST(DcfDocument, DistinctEntriesAndKeys_NoRepeats) {
    // These names come close without being the same: one is the beginning of another, or the same
    // key stands in two sections. An object, its sub-entries and its Value and Name sections are
    // separate as well.
    const DcfDocument document("[1301sub1]\nk=1\nk1=1\n[1301sub2]\nk=1\n[1301]\n[13FF]\n"
                               "[13FFValue]\n[13FFName]\n[FileInfo]\n[FileInfo2]\n");
    EXPECT_TRUE(document.Repeats().empty());
    for (const DcfSection& section : document.Sections()) {
        EXPECT_EQ(document.RepeatLine(section), 0u) << section.name;
        for (const DcfKey& key : section.keys) {
            EXPECT_EQ(DcfDocument::RepeatOf(section, key), nullptr) << section.name << key.name;
        }
    }
}

} // namespace
