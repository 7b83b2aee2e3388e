/*
 * Checks the verdicts that a DCF gets for its four signatures, starting from one correctly signed
 * file. Most tests edit the text of SignedFile(), pass it to Checked() and look at the verdict,
 * the message and the stored and computed values of each signature. An edit that touches one
 * signature must leave the verdicts of the others alone. A separate property,
 * dcf_safety_property::Violation(), reads the text for itself and is tested here with verdicts
 * that no longer suit it. Messages name lines of the edited text, so a change to the signed file's
 * layout also changes the expected texts.
 */
#include "DcfFixture.h"
#include "support/DcfSafetyProperty.h"

#include <functional>
#include <vector>

namespace {

// Positions in the result of the check, which follows the order of SignatureLayouts. If that order
// changes, these four have to change with it.
constexpr std::size_t kSrdo1 = 0;
constexpr std::size_t kSrdo2 = 1;
constexpr std::size_t kPosition = 2;
constexpr std::size_t kSpeed = 3;

/// The entries in which the sensor keeps its signatures.
std::vector<dcf_safety_property::Entry> SensorSignatures() {
    // Taken from the layouts, so that a signature added there is covered here as well; only the
    // entry type is converted to that of the property.
    std::vector<dcf_safety_property::Entry> entries;
    for (const SignatureLayout& layout : SignatureLayouts) {
        entries.push_back({layout.stored.index, layout.stored.sub});
    }
    return entries;
}

TEST(DcfCheck, SignedFile_FourSignaturesOk) {
    const auto checks = Checked(SignedFile());
    // In the order of the layouts. The loop runs over the checks and indexes this array, so it
    // needs a value for each signature.
    const std::uint16_t expected[] = {0x4A1E, 0xB5BA, 0xBB6D, 0x5806};
    for (std::size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE(checks[i].layout->name);
        EXPECT_EQ(checks[i].verdict, DcfVerdict::Ok) << checks[i].message;
        EXPECT_EQ(checks[i].stored, expected[i]);
        EXPECT_EQ(checks[i].computed, expected[i]);
    }
    // COB-ID1 is "$NODEID+0x100" at node 5.
    EXPECT_EQ(checks[kSrdo1].values[3], 0x105);
    // The untouched file is the baseline: the property must find nothing here, or its findings in
    // the next test would mean little.
    EXPECT_EQ(dcf_safety_property::Violation(SignedFile(), checks, SensorSignatures(), {}), "");
}

/// The promise of a check that passes, as the fuzzer holds the program to it, names each way a
/// file can break it: handed the verdicts of the signed file, it finds what the text says.
TEST(DcfCheck, PromiseOfAPassingCheck_NamesWhatBreaksIt) {
    // These verdicts stay those of the intact file while the text below is changed. This plays a
    // checker that overlooked the fault, which the property then has to find from the text alone.
    const auto checks = Checked(SignedFile());
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {Replaced(SignedFile(), "ParameterValue=$NODEID+0x100",
                  "ObjFlags=1\r\nParameterValue=$NODEID+0x100"),
         "srdo1 is ok, but of 1301sub5: ObjFlags 1"},
        {Replaced(SignedFile(), "PDOMapping=0\r\nParameterValue=0xBB6D",
                  "PDOMapping=0\r\nAccessType=const\r\nParameterValue=0xBB6D"),
         "61FFsub1 is ok, but AccessType is given twice"},
        {Replaced(SignedFile(), "[6100]\r\n", "[13FFsub1]\r\nParameterValue=0x4A1E\r\n[6100]\r\n"),
         "13FFsub1 is ok, but it is given in its own section and in the compact array"},
        {Replaced(SignedFile(), "NodeID=5", "NodeID=0"),
         "1301sub5 is a $NODEID formula and the file gives no node-ID from 1 to 127"},
    };
    // The opposite error: the text is intact and stores 61FFsub2, but the verdict claims that
    // there is no signature. A copy is used because the cases below need the original verdicts.
    auto speedAbsent = checks;
    speedAbsent[kSpeed].verdict = DcfVerdict::Absent;
    EXPECT_EQ(dcf_safety_property::Violation(SignedFile(), speedAbsent, SensorSignatures(), {}),
              "the file stores 61FFsub2, and its signature is not ok");
    for (const auto& c : cases) {
        // Looks for the words anywhere in the finding, since an edit may break more than the one
        // promise.
        EXPECT_NE(
            dcf_safety_property::Violation(c.text, checks, SensorSignatures(), {}).find(c.says),
            std::string::npos)
            << c.says;
    }
}

// One edit of the signed file, the single signature it affects and the verdict expected for that
// one.
struct VerdictCase {
    const char* name;
    // Takes the text of the signed file and returns the faulty one. As a function it can replace a
    // passage or drop a whole section.
    std::function<std::string(std::string)> edit;
    // An index into the checks, one of the constants above; the other signatures are expected to
    // be Ok.
    std::size_t signature;
    DcfVerdict verdict;
    /// Part of the message.
    const char* says;
};

// Shows the name of a failing case; the edit function has no readable form.
void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.name;
}

class DcfVerdicts : public testing::TestWithParam<VerdictCase> {};

/// Each way a file goes wrong in the field ends in its own verdict and names the entry.
TEST_P(DcfVerdicts, OneSignatureAffected) {
    const VerdictCase& c = GetParam();
    // The edit starts from a fresh copy of the signed file, so no case sees the change of another.
    const auto checks = Checked(c.edit(SignedFile()));
    for (std::size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE(checks[i].layout->name);
        if (i == c.signature) {
            EXPECT_EQ(checks[i].verdict, c.verdict) << checks[i].message;
            EXPECT_NE(checks[i].message.find(c.says), std::string::npos) << checks[i].message;
        } else {
            // A fault must not spread: a missing node-ID, for example, stops only srdo1, whose
            // COB-ID 1 is a $NODEID formula.
            EXPECT_EQ(checks[i].verdict, DcfVerdict::Ok) << checks[i].message;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DcfVerdicts,
    testing::Values(
        VerdictCase{"RefreshTimeChangedSignatureNot",
                    Replacing("Refresh time / SCT\r\nObjectType=0x7\r\nDataType=0x0006\r\n"
                              "AccessType=rw\r\nDefaultValue=25\r\nPDOMapping=0\r\n"
                              "ParameterValue=25",
                              "Refresh time / SCT\r\nObjectType=0x7\r\nDataType=0x0006\r\n"
                              "AccessType=rw\r\nDefaultValue=25\r\nPDOMapping=0\r\n"
                              "ParameterValue=50"),
                    kSrdo1, DcfVerdict::Mismatch, ""},
        VerdictCase{
            "NoStoredSignature",
            Replacing("DefaultValue=0\r\nPDOMapping=0\r\nParameterValue=0xBB6D", "PDOMapping=0"),
            kPosition, DcfVerdict::Absent, "61FFsub1 holds no signature"},
        VerdictCase{"CompactValueLeftOut", Replacing("2=0xB5BA\r\n", ""), kSrdo2,
                    DcfVerdict::Mismatch, ""},
        VerdictCase{"EvenCobId1",
                    Replacing("0x111\r\nPDOMapping=0\r\nParameterValue=0x111",
                              "0x111\r\nPDOMapping=0\r\nParameterValue=0x110"),
                    kSrdo2, DcfVerdict::Refused,
                    "1302sub5, line 279 (cob-id1): 272 (0x110) is not accepted; accepted values: "
                    "odd values from 257 (0x101) to 383 (0x17F)"},
        VerdictCase{"DirectionFour",
                    Replacing("Safety direction\r\nObjectType=0x7\r\nDataType=0x0006\r\n"
                              "AccessType=rw\r\nDefaultValue=0\r\nPDOMapping=0\r\n"
                              "ParameterValue=0",
                              "Safety direction\r\nObjectType=0x7\r\nDataType=0x0006\r\n"
                              "AccessType=rw\r\nDefaultValue=0\r\nPDOMapping=0\r\n"
                              "ParameterValue=4"),
                    kPosition, DcfVerdict::Refused, "6100sub1"},
        VerdictCase{"ValueOutOfItsType", Replacing("ParameterValue=100", "ParameterValue=70000"),
                    kSpeed, DcfVerdict::Refused,
                    "70000 (0x11170) is out of the range of UNSIGNED16"},
        VerdictCase{"UnreadableValue", Replacing("ParameterValue=100", "ParameterValue=1OO"),
                    kSpeed, DcfVerdict::Refused, "\"1OO\" (integration-time) is not a number"},
        VerdictCase{"OtherMapping",
                    Replacing("ParameterValue=0x61290120", "ParameterValue=0x61290110"), kSrdo1,
                    DcfVerdict::Refused, "1381sub2"},
        VerdictCase{"OtherHighestSubIndex", Replacing("DefaultValue=7", "DefaultValue=6"), kSpeed,
                    DcfVerdict::Refused, "6101sub0"},
        VerdictCase{"ParameterMissing",
                    [](std::string text) { return WithoutSection(std::move(text), "1302sub2"); },
                    kSrdo2, DcfVerdict::Incomplete, "1302sub2 (refresh-time) is missing"},
        VerdictCase{"NoNodeId", Replacing("NodeID=5\r\n", ""), kSrdo1, DcfVerdict::Incomplete,
                    "needs the node-ID"},
        VerdictCase{"NodeIdZero", Replacing("NodeID=5\r\n", "NodeID=0\r\n"), kSrdo1,
                    DcfVerdict::Incomplete,
                    "NodeID, line 31: \"0\" is not a node-ID from 1 to 127"},
        VerdictCase{"NodeIdAbove127", Replacing("NodeID=5\r\n", "NodeID=200\r\n"), kSrdo1,
                    DcfVerdict::Incomplete, "\"200\" is not a node-ID from 1 to 127"},
        VerdictCase{"NodeIdHex128", Replacing("NodeID=5\r\n", "NodeID=0x80\r\n"), kSrdo1,
                    DcfVerdict::Incomplete, "\"0x80\" is not a node-ID from 1 to 127"},
        VerdictCase{"NodeIdFormula", Replacing("NodeID=5\r\n", "NodeID=$NODEID\r\n"), kSrdo1,
                    DcfVerdict::Incomplete, "\"$NODEID\" is not a node-ID from 1 to 127"},
        VerdictCase{"NodeIdTwice", Replacing("NodeID=5\r\n", "NodeID=5\r\nNodeID=6\r\n"), kSrdo1,
                    DcfVerdict::Incomplete,
                    "NodeID is given twice (lines 31 and 32) with different values"},
        // A master downloads a stored signature whatever else the file gives.
        VerdictCase{"OwnParameterGoneSignatureStays",
                    [](std::string text) { return WithoutSection(std::move(text), "6100sub1"); },
                    kPosition, DcfVerdict::Incomplete, "6100sub1 (direction) is missing"},
        // Entries a master leaves out, or that readers take from different places.
        VerdictCase{
            "SignatureAlsoInItsSubIndexSection",
            Replacing("[6100]\r\n", "[13FFsub1]\r\nParameterValue=0xB218\r\n\r\n[6100]\r\n"),
            kSrdo1, DcfVerdict::Refused, "[13FFsub1] and [13FFValue] 1 give the same entry (lines"},
        // A reader of the compact array downloads its value, one of the section downloads none.
        VerdictCase{"SubIndexSectionWithoutValueBesideCompactOne",
                    Replacing("[6100]\r\n", "[13FFsub1]\r\nPDOMapping=0\r\n\r\n[6100]\r\n"), kSrdo1,
                    DcfVerdict::Refused,
                    "[13FFsub1] and [13FFValue] 1 give the same entry (lines 378 and 375)"},
        VerdictCase{
            "ObjFlagsRefuseWrite",
            Replacing("ParameterValue=$NODEID+0x100", "ObjFlags=1\r\nParameterValue=$NODEID+0x100"),
            kSrdo1, DcfVerdict::Refused,
            "(cob-id1) has ObjFlags 0x1 (refuse write on download): a master may leave it "
            "out"},
        VerdictCase{"ObjFlagsRefuseRead",
                    Replacing("ParameterValue=$NODEID+0x100",
                              "ObjFlags=0x2\r\nParameterValue=$NODEID+0x100"),
                    kSrdo1, DcfVerdict::Refused,
                    "refuse read on scan, which some masters read as refuse write"},
        VerdictCase{"ObjFlagsReserved",
                    Replacing("ParameterValue=0\r\n\r\n[6101]",
                              "ObjFlags=0x100\r\nParameterValue=0\r\n\r\n[6101]"),
                    kPosition, DcfVerdict::Refused, "6100sub1, line"},
        VerdictCase{"ObjFlagsOfTheObject",
                    Replacing("[6100]\r\nParameterName=Safety position configuration\r\n",
                              "[6100]\r\nParameterName=Safety position configuration\r\n"
                              "ObjFlags=0x1\r\n"),
                    kPosition, DcfVerdict::Refused, "(direction) has ObjFlags 0x1"},
        VerdictCase{"ObjFlagsUnreadable",
                    Replacing("ParameterValue=0\r\n\r\n[6101]",
                              "ObjFlags=yes\r\nParameterValue=0\r\n\r\n[6101]"),
                    kPosition, DcfVerdict::Refused, "ObjFlags, line"},
        VerdictCase{"StoredSignatureObjFlags",
                    Replacing("ParameterValue=0xBB6D", "ObjFlags=1\r\nParameterValue=0xBB6D"),
                    kPosition, DcfVerdict::Refused, "61FFsub1, line"},
        VerdictCase{
            "StoredSignatureReadOnly",
            Replacing("AccessType=rw\r\nDefaultValue=0\r\nPDOMapping=0\r\nParameterValue=0xBB6D",
                      "AccessType=ro\r\nDefaultValue=0\r\nPDOMapping=0\r\nParameterValue=0xBB6D"),
            kPosition, DcfVerdict::Refused, "has AccessType ro: a master does not write it"}),
    [](const auto& info) { return info.param.name; });

/// Signatures stored without any parameter of theirs: a master downloads them all the same, and
/// none can match what the device has.
TEST(DcfCheck, SignaturesWithoutParameters_IncompleteWithTheStoredValues) {
    const auto checks = Checked("[FileInfo]\r\nFileName=x.dcf\r\n[6102sub1]\r\n"
                                "ParameterValue=0x00000001\r\n[61FFsub1]\r\n"
                                "ParameterValue=0xBB6D\r\n[61FFsub2]\r\nParameterValue=0x5806\r\n");
    // Neither a parameter nor a signature of srdo1 is in this file, so there is nothing to judge,
    // in contrast to the two tabs below.
    EXPECT_EQ(checks[kSrdo1].verdict, DcfVerdict::Absent);
    EXPECT_EQ(checks[kPosition].verdict, DcfVerdict::Incomplete);
    // The stored value is reported although nothing could be computed to compare it with.
    EXPECT_EQ(checks[kPosition].stored, 0xBB6D);
    EXPECT_NE(checks[kPosition].message.find("6100sub1 (direction) is missing"), std::string::npos);
    EXPECT_EQ(checks[kSpeed].verdict, DcfVerdict::Incomplete);
    EXPECT_EQ(checks[kSpeed].stored, 0x5806);
}

/// In German a reason names the parameter in German.
TEST(DcfCheck, ReasonInGerman_NamesTheParameterInGerman) {
    // Calls CheckDcf() directly because the language has to be passed. Without a node-ID of its
    // own, the call uses the one in the file.
    const DcfDocument document(WithoutSection(SignedFile(), "6100sub1"));
    const auto checks = CheckDcf(document, std::nullopt, kGerman);
    EXPECT_NE(checks[kPosition].message.find("6100sub1 (Richtung) fehlt"), std::string::npos)
        << checks[kPosition].message;
}

/// A compact array that a master does not write, or whose count of values is no number: both
/// SRDOs' signatures stand in it, and neither can be relied on.
TEST(DcfCheck, CompactSignaturesFaulty_BothSrdosRefused) {
    // In the first case the access type stands at the object and holds for all its compact values.
    // In the second the count is unreadable, so it is not known which values belong to the array.
    const struct {
        const char* from;
        const char* to;
        const char* says;
    } cases[] = {
        {"AccessType=rw\r\nCompactSubObj=64", "AccessType=const\r\nCompactSubObj=64",
         "has AccessType const"},
        {"NrOfEntries=2\r\n", "NrOfEntries=abc\r\n",
         "[13FFValue] NrOfEntries, line 374: \"abc\" is not a number of entries from 0 to 255"},
    };
    for (const auto& c : cases) {
        const auto checks = Checked(Replaced(SignedFile(), c.from, c.to));
        // Both signatures come from the same array, so one fault in it has to show in both
        // verdicts.
        for (const std::size_t srdo : {kSrdo1, kSrdo2}) {
            SCOPED_TRACE(std::string(c.to) + " srdo " + std::to_string(srdo + 1));
            EXPECT_EQ(checks[srdo].verdict, DcfVerdict::Refused);
            EXPECT_NE(checks[srdo].message.find(c.says), std::string::npos) << checks[srdo].message;
        }
    }
}

TEST(DcfCheck, TabsNotConfigured_Absent) {
    std::string text = SignedFile();
    // Parameters and stored signatures go together. Were 61FFsub1 or 61FFsub2 left in, that tab
    // would be Incomplete, as a master would still download the signature. The entry 6101sub0, the
    // highest sub-index, is not removed and does not count as a configured parameter.
    for (const char* section : {"6100sub1", "6101sub1", "6101sub4", "6101sub5", "6101sub6",
                                "6101sub7", "6102sub1", "61FFsub1", "61FFsub2"}) {
        text = WithoutSection(text, section);
    }
    const auto checks = Checked(text);
    for (const std::size_t tab : {kPosition, kSpeed}) {
        EXPECT_EQ(checks[tab].verdict, DcfVerdict::Absent);
        // No value at all instead of a signature over nothing, which could be taken for a real
        // one.
        EXPECT_EQ(checks[tab].computed, std::nullopt);
        EXPECT_EQ(checks[tab].message, "the file configures none of its parameters");
    }
    // The SRDOs do not depend on the tabs and keep their verdict.
    EXPECT_EQ(checks[kSrdo1].verdict, DcfVerdict::Ok);
}

/// A node-ID given twice alike: the first counts, as the warning about the repeat says. A section
/// given twice may hold another in its repeat: none counts, and the warning says so.
TEST(DcfCheck, NodeIdRepeated_WarningSaysWhatCounts) {
    // Compared as numbers, not as text: 5 and 0x5 are the same node-ID. With 5 and 6 the file
    // would give none.
    const DcfDocument alike(Replaced(SignedFile(), "NodeID=5\r\n", "NodeID=5\r\nNodeID=0x5\r\n"));
    EXPECT_EQ(DcfNodeId(alike, std::nullopt), 5);
    EXPECT_EQ(CheckDcf(alike)[kSrdo1].verdict, DcfVerdict::Ok);
    EXPECT_EQ(
        DcfWarnings(alike),
        std::vector<std::string>{
            "[DeviceComissioning] NodeID is given twice (lines 31 and 32); the first counts"});

    const DcfDocument sectionTwice(SignedFile() + "[DeviceComissioning]\r\nNodeID=6\r\n");
    EXPECT_EQ(DcfNodeId(sectionTwice, std::nullopt), std::nullopt);
    EXPECT_EQ(CheckDcf(sectionTwice)[kSrdo1].verdict, DcfVerdict::Incomplete);
    EXPECT_EQ(DcfWarnings(sectionTwice),
              std::vector<std::string>{"[DeviceComissioning] is given twice (lines 30 and 514); no "
                                       "node-ID is taken from it"});
}

TEST(DcfCheck, GivenNodeIdOverridesTheFiles) {
    // With node 7 the formula gives 0x100 + 7 = 0x107, while the stored signature was made for
    // 0x105. The file is intact, yet it does not fit this node.
    const auto checks = Checked(SignedFile(), 7);
    EXPECT_EQ(checks[kSrdo1].values[3], 0x107);
    EXPECT_EQ(checks[kSrdo1].verdict, DcfVerdict::Mismatch);
    // The given node-ID also fills the gap when the file has none; with 5 the signature fits
    // again.
    EXPECT_EQ(Checked(Replaced(SignedFile(), "NodeID=5\r\n", ""), 5)[kSrdo1].verdict,
              DcfVerdict::Ok);
}

/// Files as other tools write them: LF, lower-case names, sub-sections for 13FF, formulas with
/// the node-ID last, octal.
TEST(DcfCheck, OtherSpellings_SameSignatures) {
    std::string text = SignedFile();
    std::string lf;
    for (const char c : text) {
        // Drops the carriage returns first, because the passages replaced below are written with
        // plain line feeds and would not be found otherwise.
        if (c != '\r') {
            lf += c;
        }
    }
    // Section names are matched without regard to case.
    lf = Replaced(lf, "[1301sub3]", "[1301SUB3]");
    // The compact array becomes one section for each sub-index, with the same values. The second
    // is octal: 0132672 is 46522, which is 0xB5BA.
    lf = Replaced(lf,
                  "[13FF]\nParameterName=Safety configuration checksum\nObjectType=0x8\n"
                  "DataType=0x0006\nAccessType=rw\nCompactSubObj=64\nDefaultValue=0\n"
                  "PDOMapping=0\n\n[13FFValue]\nNrOfEntries=2\n1=0x4A1E\n2=0xB5BA\n",
                  "[13ff]\nSubNumber=3\n[13ffsub1]\nDataType=0x0006\nParameterValue=0x4a1e\n"
                  "[13ffsub2]\nDataType=6\nParameterValue=0132672\n");
    // The same sum with its terms swapped, spaces around the plus and the variable in lower case;
    // at node 5 it is still 0x105.
    lf = Replaced(lf, "ParameterValue=$NODEID+0x100", "ParameterValue=0x100 + $nodeid");
    const auto checks = Checked(lf);
    for (const DcfSignatureCheck& check : checks) {
        EXPECT_EQ(check.verdict, DcfVerdict::Ok) << check.layout->name << check.message;
    }
}

TEST(DcfCheck, DefaultValueWhereNoParameterValue) {
    const std::string text = Replaced(SignedFile(),
                                      "DefaultValue=25\r\nPDOMapping=0\r\n"
                                      "ParameterValue=25\r\n",
                                      "DefaultValue=25\r\nPDOMapping=0\r\n");
    // Works because the default of 25 equals the value taken out: the signature still covers the
    // same number. With another default this would be a Mismatch.
    EXPECT_EQ(Checked(text)[kSrdo1].verdict, DcfVerdict::Ok);
}

} // namespace
