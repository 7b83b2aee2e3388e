// Files as careless and hostile hands and other tools leave them: each fault has the verdicts it
// must give, and a verdict other than ok names the place.

#include "DcfFixture.h"

#include <array>
#include <functional>

namespace {

using Edit = std::function<std::string(std::string)>;
using Verdicts = std::array<DcfVerdict, kSignatureCount>;

constexpr DcfVerdict kOk = DcfVerdict::Ok;
constexpr DcfVerdict kRefused = DcfVerdict::Refused;

// One way to spoil the signed file and what must come of it. The verdicts stand in the order in
// which Checked returns the signatures; the third belongs to the position signature in 61FFsub1
// and the fourth depends on the speed objects.
struct FaultCase {
    const char* name;
    Edit edit;
    Verdicts verdicts;
    /// Part of the message of the first signature that is not ok.
    const char* says;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// FaultCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// The returned function keeps its own copy of the lines, as it runs long after the argument is
// gone. The signed file ends with a line end, so appended text starts on a new line.
Edit Appending(std::string lines) {
    return [lines](std::string text) { return text + lines; };
}

Edit EveryLineEndAs(std::string lineEnd) {
    return [lineEnd](std::string text) {
        std::string result;
        for (std::size_t at = 0; at < text.size(); ++at) {
            // compare clips its length at the end of the text, so the last character needs no
            // check of its own. For a pair, one extra step skips the \n; without it the \n would
            // be copied behind the new line end. A \r or \n standing alone is copied as it is.
            const bool crlf = text.compare(at, 2, "\r\n") == 0;
            result += crlf ? lineEnd : std::string(1, text[at]);
            at += crlf ? 1 : 0;
        }
        return result;
    };
}

// Takes out 61FFsub2 along with the sections of object 6101, after which the fourth signature must
// be Absent rather than Refused or Incomplete.
Edit WithoutSpeedObjects() {
    return [](std::string text) {
        for (const char* section : {"6101", "6101sub0", "6101sub1", "6101sub4", "6101sub5",
                                    "6101sub6", "6101sub7", "61FFsub2"}) {
            text = WithoutSection(std::move(text), section);
        }
        return text;
    };
}

// The parameter name in front ties the match to one section, since the lines after it also occur
// in others. The text must end in the access type, because a case cuts the last two characters to
// turn rw into ro.
const std::string kRefreshTimeHead =
    "Refresh time / SCT\r\nObjectType=0x7\r\nDataType=0x0006\r\nAccessType=rw";
// The last character must be the final digit of the data type: cases replace it to turn 0x0006
// into 0x0007 or 0x0005.
const std::string kPositionSignatureHead =
    "Position configuration signature\r\nObjectType=0x7\r\nDataType=0x0006";

class DcfFileFaults : public testing::TestWithParam<FaultCase> {};

// Each case edits a fresh signed file, so no edit can affect another case.
TEST_P(DcfFileFaults, VerdictsAndWhere) {
    const FaultCase& c = GetParam();
    const DcfChecks checks = Checked(c.edit(SignedFile()));
    bool named = false;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE(checks[i].layout->name);
        EXPECT_EQ(checks[i].verdict, c.verdicts[i]) << checks[i].message;
        // Only the first signature that is not ok has its message compared; later ones are held to
        // their verdict alone. A case in which all are ok never gets here, so its text stays
        // empty.
        if (checks[i].verdict != kOk && !named) {
            named = true;
            EXPECT_NE(checks[i].message.find(c.says), std::string::npos) << checks[i].message;
        }
    }
}

// Line numbers in the messages are those of the signed file after the edit, so adding or removing
// lines in that file means adjusting them here. Sub-index keys are compared as numbers: 01 is
// accepted for 1, but beside 1 it is a repeat. A bad value harms only the signature that uses it,
// while a bad count or a doubled value section harms both that draw on 13FF. The count must be a
// plain number; $NODEID is refused even though the node-ID is known.
INSTANTIATE_TEST_SUITE_P(
    CompactArrays, DcfFileFaults,
    testing::Values(
        FaultCase{"EmptyValue",
                  Replacing("1=0x4A1E", "1="),
                  {kRefused, kOk, kOk, kOk},
                  "13FFsub1: [13FFValue] 1, line 375: the value is empty"},
        FaultCase{
            "KeyWithLeadingZero", Replacing("1=0x4A1E", "01=0x4A1E"), {kOk, kOk, kOk, kOk}, ""},
        FaultCase{"SubIndexTwice",
                  Replacing("1=0x4A1E\r\n", "1=0x4A1E\r\n01=0x4A1E\r\n"),
                  {kRefused, kOk, kOk, kOk},
                  "sub-index 1 is given twice (lines 375 and 376)"},
        FaultCase{"ValueSectionTwice",
                  Appending("\r\n[13FFValue]\r\nNrOfEntries=1\r\n2=0xB5BA\r\n"),
                  {kRefused, kRefused, kOk, kOk},
                  "[13FFValue] is given twice (lines 373 and 515)"},
        FaultCase{"CountNotANumber",
                  Replacing("CompactSubObj=64", "CompactSubObj=abc"),
                  {kRefused, kRefused, kOk, kOk},
                  "[13FF] CompactSubObj, line 369: \"abc\" is not a number of sub-entries"},
        FaultCase{"CountNegative",
                  Replacing("CompactSubObj=64", "CompactSubObj=-1"),
                  {kRefused, kRefused, kOk, kOk},
                  "\"-1\" is not a number of sub-entries"},
        FaultCase{"CountTooLarge",
                  Replacing("CompactSubObj=64", "CompactSubObj=256"),
                  {kRefused, kRefused, kOk, kOk},
                  "\"256\" is not a number of sub-entries"},
        FaultCase{"CountEmpty",
                  Replacing("CompactSubObj=64", "CompactSubObj="),
                  {kRefused, kRefused, kOk, kOk},
                  "\"\" is not a number of sub-entries"},
        FaultCase{"CountOfTheNodeId",
                  Replacing("CompactSubObj=64", "CompactSubObj=$NODEID"),
                  {kRefused, kRefused, kOk, kOk},
                  "\"$NODEID\" is not a number of sub-entries"}),
    [](const auto& info) { return info.param.name; });

// With node-ID 5, 0x10+0xF5 comes to 0x105, just as $NODEID+0x100 does, so only its form can be
// the reason for refusal. The preset in 6102sub1 counts for two signatures and spoils both. For
// the stored signature itself, a wrong data type is Refused, but an unreadable value, or one above
// 0xFFFF such as 0x10000, is a Mismatch.
INSTANTIATE_TEST_SUITE_P(
    ValuesTheMasterWouldNotWrite, DcfFileFaults,
    testing::Values(
        FaultCase{"ReadOnlyParameter",
                  Replacing(kRefreshTimeHead,
                            kRefreshTimeHead.substr(0, kRefreshTimeHead.size() - 2) + "ro"),
                  {kRefused, kOk, kOk, kOk},
                  "1301sub2, line 185 (refresh-time) has AccessType ro"},
        FaultCase{"ConstantPreset",
                  Replacing("AccessType=rw\r\nDefaultValue=0\r\nPDOMapping=0\r\n"
                            "ParameterValue=0x12345678",
                            "AccessType=const\r\nDefaultValue=0\r\nPDOMapping=0\r\n"
                            "ParameterValue=0x12345678"),
                  {kOk, kOk, kRefused, kRefused},
                  "6102sub1, line 478 (preset) has AccessType const"},
        FaultCase{"SumOfTwoNumbers",
                  Replacing("ParameterValue=$NODEID+0x100", "ParameterValue=0x10+0xF5"),
                  {kRefused, kOk, kOk, kOk},
                  "\"0x10+0xF5\" (cob-id1) is not a number"},
        FaultCase{"SumOfTheNodeIdTwice",
                  Replacing("ParameterValue=$NODEID+0x100", "ParameterValue=$NODEID+$NODEID"),
                  {kRefused, kOk, kOk, kOk},
                  "is not a number"},
        FaultCase{
            "SignatureOfAnotherType",
            Replacing(kPositionSignatureHead,
                      kPositionSignatureHead.substr(0, kPositionSignatureHead.size() - 1) + "7"),
            {kOk, kOk, kRefused, kOk},
            "61FFsub1, line 504 has DataType 0x0007; a signature is UNSIGNED16 (0x0006)"},
        FaultCase{"SignatureOfAnotherTypeWithoutValue",
                  [](std::string text) {
                      // The type is changed first and the value removed second; the two edits
                      // touch neighbouring but separate text.
                      text = Replaced(
                          std::move(text), kPositionSignatureHead,
                          kPositionSignatureHead.substr(0, kPositionSignatureHead.size() - 1) +
                              "5");
                      // The stored value goes together with its default. The type must still be
                      // refused, and the message then gives no line, as there is no value line to
                      // point to.
                      return Replaced(std::move(text),
                                      "DefaultValue=0\r\nPDOMapping=0\r\nParameterValue=0xBB6D",
                                      "PDOMapping=0");
                  },
                  {kOk, kOk, kRefused, kOk},
                  "61FFsub1 has DataType 0x0005"},
        FaultCase{"SignatureNotANumber",
                  Replacing("ParameterValue=0xBB6D", "ParameterValue=garbage"),
                  {kOk, kOk, DcfVerdict::Mismatch, kOk},
                  "61FFsub1, line 504: \"garbage\" is not a 16-bit signature"},
        FaultCase{"SignatureTooLarge",
                  Replacing("ParameterValue=0xBB6D", "ParameterValue=0x10000"),
                  {kOk, kOk, DcfVerdict::Mismatch, kOk},
                  "\"0x10000\" is not a 16-bit signature"},
        FaultCase{"NoSpeedObjects",
                  WithoutSpeedObjects(),
                  {kOk, kOk, kOk, DcfVerdict::Absent},
                  "the file configures none of its parameters"}),
    [](const auto& info) { return info.param.name; });

// Both spellings of the commissioning section are read. If both are present with node-IDs 5 and 6,
// or one is given twice even with the same 5, no node-ID is taken, and the first signature, whose
// COB-ID is a formula, becomes Incomplete. The other three do not need it and stay ok. A repeated
// section or key is refused rather than settled by the first, although a document lookup returns
// the first.
INSTANTIATE_TEST_SUITE_P(
    FilesAsToolsWriteThem, DcfFileFaults,
    testing::Values(
        FaultCase{"CommissioningSpeltWithDoubleM",
                  Replacing("[DeviceComissioning]", "[DeviceCommissioning]"),
                  {kOk, kOk, kOk, kOk},
                  ""},
        FaultCase{"BothSpellingsDisagree",
                  Appending("[DeviceCommissioning]\r\nNodeID=6\r\n"),
                  {DcfVerdict::Incomplete, kOk, kOk, kOk},
                  "needs the node-ID"},
        FaultCase{"NodeIdSectionTwice",
                  Appending("[DeviceComissioning]\r\nNodeID=5\r\n"),
                  {DcfVerdict::Incomplete, kOk, kOk, kOk},
                  "needs the node-ID"},
        FaultCase{"SectionTwice",
                  Appending("\r\n[1301sub2]\r\nParameterValue=50\r\n"),
                  {kRefused, kOk, kOk, kOk},
                  "[1301sub2] is given twice (lines 178 and 515)"},
        FaultCase{"KeyTwice",
                  Replacing("ParameterValue=25\r\n", "ParameterValue=25\r\nParameterValue=50\r\n"),
                  {kRefused, kOk, kOk, kOk},
                  "ParameterValue is given twice (lines 185 and 186)"},
        FaultCase{"CommentAfterValues",
                  [](std::string text) {
                      // One comment follows a blank and the other a tab, once behind a formula and
                      // once in the compact value list; both must leave the value unchanged.
                      text = Replaced(std::move(text), "ParameterValue=$NODEID+0x100",
                                      "ParameterValue=$NODEID+0x100 ; node 5");
                      return Replaced(std::move(text), "1=0x4A1E", "1=0x4A1E\t; SRDO 1");
                  },
                  {kOk, kOk, kOk, kOk},
                  ""},
        FaultCase{"PlusSign",
                  Replacing("ParameterValue=0x111", "ParameterValue=+0x111"),
                  {kOk, kOk, kOk, kOk},
                  ""},
        FaultCase{"LoneCarriageReturns", EveryLineEndAs("\r"), {kOk, kOk, kOk, kOk}, ""},
        FaultCase{"ByteOrderMark",
                  [](std::string text) { return "\xEF\xBB\xBF" + text; },
                  {kOk, kOk, kOk, kOk},
                  ""}),
    [](const auto& info) { return info.param.name; });

/// Only a file that describes a device is one; anything else is no file with four absent
/// signatures.
TEST(IsDeviceConfiguration, FilesAndOtherTexts) {
    // One device section or one object section is enough. The form file shows that section syntax
    // alone is not. The image header needs its length of 16 given, because a string built from the
    // bare literal would stop at the first zero byte, after 8 characters.
    const std::pair<std::string, bool> cases[] = {
        {SignedFile(), true},
        {"[DeviceInfo]\nVendorName=x\n", true},
        {"[1000]\nDataType=0x0007\n", true},
        {"", false},
        {std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), false},
        {"Dear engineer,\nthe file follows.\n", false},
        {"[Form]\nTop=100\n", false},
    };
    for (const auto& [text, expected] : cases) {
        // The signed file has hundreds of lines, so a failure shows just the first 20 characters;
        // for the empty text substr gives an empty string.
        EXPECT_EQ(IsDeviceConfiguration(DcfDocument(text)), expected) << text.substr(0, 20);
    }
}

} // namespace
