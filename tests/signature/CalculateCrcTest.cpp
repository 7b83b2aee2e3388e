/*
 * Runs the signature calculation against a fake window and checks what a user would see: the
 * signature in two labels and the edit fields, corrected or left alone. The fake starts with texts
 * in its fields, and a case overrides some of them before CalculateCrc reads the active tab. The
 * fake also records writes in order and counts reads, which lets the later tests check the
 * sequence and that other tabs stay untouched. The last test covers the two label formats by
 * themselves.
 */
#include "signature/CalculateCrc.h"

#include "FakeWindow.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// typed holds only the fields that differ from the starting texts. An empty shownAfter checks no
// field directly, but the second run still requires that nothing needs correcting.
struct RunCase {
    const char* name;
    int tab;
    Texts typed;
    const char* hex;
    const char* dec;
    Texts shownAfter; ///< edit texts after the run, corrected or kept
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

// No folder is needed here, so TestWithParam can supply the Test base itself.
class CalculateCrcCases : public testing::TestWithParam<RunCase> {};

TEST_P(CalculateCrcCases, ShowsSignatureAndCorrectsFields) {
    const RunCase& c = GetParam();
    FakeWindow window(c.tab);
    // Fields not listed keep the text the fake window starts with.
    for (const auto& [edit, text] : c.typed) {
        window.edits[edit] = U(text);
    }
    CalculateCrc(window);
    EXPECT_EQ(window.labels["Label32"], U(c.hex));
    EXPECT_EQ(window.labels["Label34"], U(c.dec));
    // The field name is added to the message because one case can check several fields.
    for (const auto& [edit, text] : c.shownAfter) {
        EXPECT_EQ(window.edits[edit], U(text)) << edit;
    }

    // The corrected texts are accepted as they stand: a second run changes nothing.
    window.writes.clear();
    CalculateCrc(window);
    // Only the two labels may be written again. A correction that was not itself acceptable, or an
    // accepted text that got rewritten, would add an entry here.
    EXPECT_EQ(window.writes, (std::vector<std::string>{"Label32=" + std::string(c.hex),
                                                       "Label34=" + std::string(c.dec)}));
}

// An unacceptable text is replaced by the default of its field and the signature follows the
// default: 9 in Edit2 becomes 0x19 and gives 0x0201 again. An accepted text stays as typed, in
// decimal or hex, so 65535 and 0xFFFF both give 0x1388. The cases pin the limits: Edit2 takes 10
// to 65535, Edit3 refuses 0x100, 0x102 and 0x180 but takes 0x17F, and Edit4 takes 0x180 but not
// 0x182. Some fields may stay empty: an empty Edit1 counts as 0 and gives 0x670A, just like a
// typed 0. The options tab shows dashes, while no tab or an unknown one shows zero.
INSTANTIATE_TEST_SUITE_P(
    Signatures, CalculateCrcCases,
    testing::Values(
        RunCase{"Srdo1DesignTime", kSrdo1Tab, {}, "0x0201", "  513", {{"Edit3", "0x101"}}},
        RunCase{"Srdo2DesignTime", kSrdo2Tab, {}, "0xB5BA", "46522", {}},
        RunCase{"PositionDesignTime", kPositionTab, {}, "0x6B97", "27543", {}},
        RunCase{"SpeedDesignTime", kSpeedTab, {}, "0x6F30", "28464", {}},
        RunCase{"OptionsTab", kOptionsTab, {{"Edit1", "7"}}, "---", "---", {{"Edit1", "7"}}},
        RunCase{"NoTabSelected", -1, {}, "0x0000", "    0", {}},
        RunCase{"TabOutOfRange", 9, {}, "0x0000", "    0", {}},
        RunCase{
            "Srdo1Direction0", kSrdo1Tab, {{"Edit1", "0"}}, "0x670A", "26378", {{"Edit1", "0"}}},
        RunCase{"Srdo1AllEmpty",
                kSrdo1Tab,
                {{"Edit1", ""}, {"Edit2", ""}, {"Edit29", ""}, {"Edit3", ""}, {"Edit4", ""}},
                "0x670A",
                "26378",
                {{"Edit1", ""},
                 {"Edit2", "0x19"},
                 {"Edit29", "0x14"},
                 {"Edit3", "0x101"},
                 {"Edit4", "0x102"}}},
        RunCase{"Srdo2AllEmpty",
                kSrdo2Tab,
                {{"Edit21", ""}, {"Edit22", ""}, {"Edit30", ""}, {"Edit23", ""}, {"Edit24", ""}},
                "0xD0B1",
                "53425",
                {{"Edit21", ""},
                 {"Edit22", "0x19"},
                 {"Edit30", "0x14"},
                 {"Edit23", "0x111"},
                 {"Edit24", "0x112"}}},
        RunCase{"RefreshTimeMaxDecimal",
                kSrdo1Tab,
                {{"Edit2", "65535"}},
                "0x1388",
                " 5000",
                {{"Edit2", "65535"}}},
        RunCase{"RefreshTimeMaxHex", kSrdo1Tab, {{"Edit2", "0xFFFF"}}, "0x1388", " 5000", {}},
        RunCase{"RefreshTime100", kSrdo1Tab, {{"Edit2", "100"}}, "0x948A", "38026", {}},
        RunCase{"RefreshTimeTooSmall",
                kSrdo1Tab,
                {{"Edit2", "9"}},
                "0x0201",
                "  513",
                {{"Edit2", "0x19"}}},
        RunCase{"RefreshTimeTooLarge",
                kSrdo1Tab,
                {{"Edit2", "65536"}},
                "0x0201",
                "  513",
                {{"Edit2", "0x19"}}},
        RunCase{"RefreshTimeLowest",
                kSrdo1Tab,
                {{"Edit2", "10"}},
                "0x092F",
                " 2351",
                {{"Edit2", "10"}}},
        RunCase{"CobIdsAtUpperEnds",
                kSrdo1Tab,
                {{"Edit3", "0x17F"}, {"Edit4", "0x180"}},
                "0xFE67",
                "65127",
                {}},
        RunCase{
            "CobId1Even", kSrdo1Tab, {{"Edit3", "0x102"}}, "0x0201", "  513", {{"Edit3", "0x101"}}},
        RunCase{"CobId1Above",
                kSrdo1Tab,
                {{"Edit3", "0x180"}},
                "0x0201",
                "  513",
                {{"Edit3", "0x101"}}},
        RunCase{"CobId1Below",
                kSrdo1Tab,
                {{"Edit3", "0x100"}},
                "0x0201",
                "  513",
                {{"Edit3", "0x101"}}},
        RunCase{
            "CobId2Odd", kSrdo1Tab, {{"Edit4", "0x101"}}, "0x0201", "  513", {{"Edit4", "0x102"}}},
        RunCase{"CobId2Above",
                kSrdo1Tab,
                {{"Edit4", "0x182"}},
                "0x0201",
                "  513",
                {{"Edit4", "0x102"}}},
        RunCase{
            "DirectionTwo", kSrdo1Tab, {{"Edit1", "2"}}, "0x0201", "  513", {{"Edit1", "0x01"}}},
        RunCase{"DirectionMinusOne",
                kSrdo1Tab,
                {{"Edit1", "-1"}},
                "0x0201",
                "  513",
                {{"Edit1", "0x01"}}},
        RunCase{"DirectionWideHex",
                kSrdo1Tab,
                {{"Edit1", "0x00000001"}},
                "0x0201",
                "  513",
                {{"Edit1", "0x00000001"}}},
        RunCase{
            "SrvtDecimal", kSrdo1Tab, {{"Edit29", "20"}}, "0x0201", "  513", {{"Edit29", "20"}}},
        RunCase{"SrvtWideHex", kSrdo1Tab, {{"Edit29", "0x0014"}}, "0x0201", "  513", {}},
        RunCase{
            "SrvtRejected", kSrdo1Tab, {{"Edit29", "21"}}, "0x0201", "  513", {{"Edit29", "0x14"}}},
        RunCase{"PositionDirection8",
                kPositionTab,
                {{"Edit20", "8"}},
                "0x754D",
                "30029",
                {{"Edit20", "8"}}},
        RunCase{"PositionDirection8Hex", kPositionTab, {{"Edit20", "0x08"}}, "0x754D", "30029", {}},
        RunCase{"PositionPreset", kPositionTab, {{"Edit17", "0x12345678"}}, "0xBB6D", "47981", {}},
        RunCase{"PositionPresetMinusOne",
                kPositionTab,
                {{"Edit17", "-1"}},
                "0xF258",
                "62040",
                {{"Edit17", "-1"}}},
        RunCase{"PositionPresetLetters",
                kPositionTab,
                {{"Edit17", "abc"}},
                "0x6B97",
                "27543",
                {{"Edit17", "abc"}}},
        RunCase{"PositionDirection4",
                kPositionTab,
                {{"Edit20", "4"}},
                "0x6B97",
                "27543",
                {{"Edit20", "0x00"}}},
        RunCase{"SpeedPresetMax", kSpeedTab, {{"Edit19", "4294967295"}}, "0x09FF", " 2559", {}},
        RunCase{"SpeedPresetMaxHex", kSpeedTab, {{"Edit19", "0xFFFFFFFF"}}, "0x09FF", " 2559", {}},
        RunCase{"SpeedDirectionAndPreset",
                kSpeedTab,
                {{"Edit18", "0x08"}, {"Edit19", "0x12345678"}},
                "0xC838",
                "51256",
                {}},
        RunCase{"SpeedIntegrationTime200", kSpeedTab, {{"Edit26", "200"}}, "0xF86E", "63598", {}},
        RunCase{"SpeedDirectionMinusOne",
                kSpeedTab,
                {{"Edit18", "-1"}},
                "0x6F30",
                "28464",
                {{"Edit18", "0x0000"}}},
        RunCase{"SpeedAllEmpty",
                kSpeedTab,
                {{"Edit18", ""},
                 {"Edit19", ""},
                 {"Edit25", ""},
                 {"Edit26", ""},
                 {"Edit27", ""},
                 {"Edit28", ""}},
                "0x6F30",
                "28464",
                {{"Edit18", ""},
                 {"Edit19", ""},
                 {"Edit25", "0x02"},
                 {"Edit26", "0x0064"},
                 {"Edit27", "0x0001"},
                 {"Edit28", "0x0001"}}}),
    [](const auto& info) { return info.param.name; });

TEST(CalculateCrc, CorrectionsAppearInFieldOrderBeforeTheResults) {
    FakeWindow window(kSrdo1Tab);
    // The fields are listed in the order they are handled, with Edit29 between Edit2 and Edit3,
    // not by number.
    for (const char* edit : {"Edit1", "Edit2", "Edit29", "Edit3", "Edit4"}) {
        window.edits[edit] = u"";
    }
    CalculateCrc(window);
    // Edit1 is missing from the list because its empty text is accepted. The labels come last, so
    // the corrected fields are already in place when the result appears.
    EXPECT_EQ(window.writes,
              (std::vector<std::string>{"Edit2=0x19", "Edit29=0x14", "Edit3=0x101", "Edit4=0x102",
                                        "Label32=0x670A", "Label34=26378"}));
}

TEST(CalculateCrc, OnlyTheActiveTabIsReadAndCorrected) {
    FakeWindow window(kPositionTab);
    // This field belongs to the SRDO1 cases, where such a text would be corrected. Here it has to
    // survive.
    window.edits["Edit3"] = u"nonsense";
    CalculateCrc(window);
    // The position tab has two fields, Edit17 and Edit20, so two reads mean that each was read
    // once and nothing else was touched.
    EXPECT_EQ(window.reads, 2);
    EXPECT_EQ(window.edits["Edit3"], u"nonsense");

    window.activeTab = kOptionsTab;
    // The counter runs on across calls, so it is cleared to see the second run alone.
    window.reads = 0;
    CalculateCrc(window);
    // The dashes for the options tab depend on no field, so none is read.
    EXPECT_EQ(window.reads, 0);
}

TEST(FormatSignature, FixedWidthTexts) {
    // Hex has four upper-case digits with leading zeros. Decimal is padded with blanks to five
    // characters, the length of the largest value 65535: 0x001A is 26 and gets three blanks in
    // front.
    const std::tuple<std::uint16_t, const char16_t*, const char16_t*> cases[] = {
        {0x0000, u"0x0000", u"    0"}, {0x001A, u"0x001A", u"   26"}, {0x1388, u"0x1388", u" 5000"},
        {0xABCD, u"0xABCD", u"43981"}, {0xFFFF, u"0xFFFF", u"65535"},
    };
    for (const auto& [signature, hex, dec] : cases) {
        EXPECT_EQ(FormatSignatureHex(signature), hex);
        EXPECT_EQ(FormatSignatureDec(signature), dec);
    }
}

} // namespace
