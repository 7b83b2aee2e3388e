#include "dcf/DcfDocument.h"

#include "dcf/DcfInteger.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseSectionId, EntriesByTheirNumbers) {
    using Kind = DcfSectionId::Kind;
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
        {"0xFFFFFFFF", 0xFFFFFFFF},
    };
    for (const auto& [text, value] : values) {
        const DcfInteger parsed = ParseDcfInteger(text, 5);
        EXPECT_EQ(parsed.error, DcfIntegerError::None) << text;
        EXPECT_EQ(parsed.value, value) << text;
    }
    const std::pair<const char*, DcfIntegerError> errors[] = {
        {"", DcfIntegerError::Empty},        {"abc", DcfIntegerError::Malformed},
        {"08", DcfIntegerError::Malformed},  {"0x", DcfIntegerError::Malformed},
        {"1+", DcfIntegerError::Malformed},  {"+1", DcfIntegerError::Malformed},
        {"1.5", DcfIntegerError::Malformed}, {"0x1G", DcfIntegerError::Malformed},
    };
    for (const auto& [text, error] : errors) {
        EXPECT_EQ(ParseDcfInteger(text, 5).error, error) << text;
    }
    EXPECT_EQ(ParseDcfInteger("$NODEID+1", std::nullopt).error, DcfIntegerError::NoNodeId);
}

TEST(DcfDocument, SectionsKeysAndWhereValuesStand) {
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
    EXPECT_EQ(document.Text().substr(direction->contentEnd, 4), "\r\n[1");
}

} // namespace
