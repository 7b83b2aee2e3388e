/*
 * Checks the byte records that the builders make from the window's edit texts. A `FakeWindow`
 * starts with the design-time texts; the tests change single edits, build a record and compare its
 * bytes and the texts left in the window. The last test checks the layout tables themselves, whose
 * default values and reset texts the builders rely on.
 */
#include "signature/RecordBuilders.h"

#include "FakeWindow.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The record has a fixed size, so only the first `length` bytes belong to the result; `length`
// must not exceed that size.
std::vector<std::uint8_t> Bytes(const ParameterRecord& record, std::size_t length) {
    return {record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length)};
}

TEST(RecordBuilders, DesignTimeRecords) {
    FakeWindow window;
    ParameterRecord record{};
    record.fill(0xEE); // nothing of an earlier run may survive

    // The builder fills the record and returns its length while the arguments are evaluated, so
    // `Bytes` copies the finished record. Each mapping entry follows its subindex in little-endian
    // order: 0x61280120 appears as 01, then 20 01 28 61.
    EXPECT_EQ(Bytes(record, BuildSrdoRecord(window, 1, record)),
              (std::vector<std::uint8_t>{0x01, 0x19, 0x00, 0x14, 0x01, 0x01, 0x00, 0x00,
                                         0x02, 0x01, 0x00, 0x00, 0x02, 0x01, 0x20, 0x01,
                                         0x28, 0x61, 0x02, 0x20, 0x01, 0x29, 0x61}));
    record.fill(0xEE);
    EXPECT_EQ(Bytes(record, BuildSrdoRecord(window, 2, record)),
              (std::vector<std::uint8_t>{0x01, 0x19, 0x00, 0x14, 0x11, 0x01, 0x00, 0x00,
                                         0x12, 0x01, 0x00, 0x00, 0x02, 0x01, 0x10, 0x01,
                                         0x26, 0x61, 0x02, 0x10, 0x01, 0x27, 0x61}));
    record.fill(0xEE);
    EXPECT_EQ(
        Bytes(record, BuildPositionRecord(window, record)),
        (std::vector<std::uint8_t>{0x01, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00}));
    record.fill(0xEE);
    EXPECT_EQ(
        Bytes(record, BuildSpeedRecord(window, record)),
        (std::vector<std::uint8_t>{0x07, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x04,
                                   0x02, 0x05, 0x64, 0x00, 0x06, 0x01, 0x00, 0x07, 0x01, 0x00}));
    // Design-time texts are all accepted, so building the four records corrects nothing in the
    // window.
    EXPECT_TRUE(window.writes.empty());
}

TEST(RecordBuilders, FieldBytesAreLittleEndian) {
    FakeWindow window;
    window.edits["Edit17"] = u"0x12345678";
    window.edits["Edit20"] = u"8";
    ParameterRecord record{};
    BuildPositionRecord(window, record);
    // Edit20 fills bytes 2 and 3, Edit17 bytes 6 to 9, each with the lowest byte first.
    EXPECT_EQ(Bytes(record, 10), (std::vector<std::uint8_t>{0x01, 0x01, 0x08, 0x00, 0x01, 0x01,
                                                            0x78, 0x56, 0x34, 0x12}));

    window.edits["Edit26"] = u"200";
    BuildSpeedRecord(window, record);
    EXPECT_EQ(record[13], 0xC8);
    EXPECT_EQ(record[14], 0x00);
}

TEST(RecordBuilders, RejectedFieldStoresDefaultBytesAndResetText) {
    FakeWindow window;
    // -1 is a number that the field refuses, whereas "abc" converts to 0 in a field that takes any
    // value.
    window.edits["Edit20"] = u"-1";
    window.edits["Edit17"] = u"abc";
    ParameterRecord record{};
    record.fill(0xEE);
    BuildPositionRecord(window, record);
    // The record was filled with 0xEE, so a zero here proves that the default was written.
    EXPECT_EQ(record[2], 0x00);
    EXPECT_EQ(record[3], 0x00);
    EXPECT_EQ(Bytes(record, 10).back(), 0x00);
    EXPECT_EQ(window.edits["Edit20"], u"0x00");
    EXPECT_EQ(window.edits["Edit17"], u"abc"); // the preset value is never rewritten
}

TEST(SignatureLayouts, EveryResetTextPassesItsOwnTest) {
    for (const SignatureLayout& layout : SignatureLayouts) {
        for (const FieldRule& rule : layout.fields) {
            // A field that takes any value is never reset, so its reset text must stay empty.
            if (rule.accepted.kind == Acceptance::Any) {
                EXPECT_TRUE(rule.resetText.empty()) << rule.edit;
                continue;
            }
            // If a reset text did not convert to an accepted default, the next calculation would
            // reject the corrected field again.
            EXPECT_EQ(ConvertField(rule, rule.resetText), rule.defaultValue) << rule.edit;
            EXPECT_TRUE(IsAccepted(rule.accepted, rule.defaultValue)) << rule.edit;
            EXPECT_TRUE(IsAccepted(rule.accepted, ConvertField(rule, rule.designText)))
                << rule.edit;
        }
    }
}

} // namespace
