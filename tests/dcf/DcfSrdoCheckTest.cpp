// The SRDOs of any CANopen Safety device: which SRDOs a file configures, their signatures against
// the model of tests/support, what the rules every such device follows refuse, and signing.

#include "dcf/DcfSrdoCheck.h"

#include "DcfFixture.h"
#include "dcf/DcfProfile.h"
#include "dcf/DcfSigning.h"
#include "support/SignedFileProperty.h"
#include "support/SrdoReference.h"

#include <vector>

namespace {

using srdo_reference::Signatures;
using srdo_reference::Srdo;

// Builds mapping values as CANopen lays them out: index in the upper 16 bits, then sub-index, then
// length in bits. Mapping(2, 16) gives 0x20000110 and 0x20000210, that is 2000h sub 1 and sub 2
// with 16 bits each. Sub-index and length have one byte each, so neither entries nor bits may
// exceed 255.
std::vector<std::uint32_t> Mapping(std::size_t entries, std::uint32_t bits) {
    std::vector<std::uint32_t> mapping;
    for (std::size_t i = 0; i < entries; ++i) {
        mapping.push_back(0x20000000 + static_cast<std::uint32_t>(i + 1) * 0x100 + bits);
    }
    return mapping;
}

// The document is a temporary and gone when the caller reads the checks, so nothing read from them
// may refer into it.
std::vector<DcfSignatureCheck> CheckedSrdos(const std::string& text) {
    return CheckSrdos(DcfDocument(text, SrdoInterest()));
}

// Signs by the rules for any device, not the sensor's. The profile looked up is dereferenced at
// once, so "cia304" has to remain a name FindDcfProfile knows.
DcfSigning SignedSrdos(const std::string& text) {
    return SignDcf(DcfDocument(text, SrdoInterest()), std::nullopt, kEnglish,
                   *FindDcfProfile("cia304"));
}

// The SRDOs of one file, from which the model writes the text and computes the expected
// signatures. Unless a case says otherwise, each signature is written in a section of its own.
struct FileCase {
    const char* name;
    std::vector<Srdo> srdos;
    Signatures signatures = Signatures::OwnSubs;
};

// The values of an Srdo are number, direction, refresh-time, SRVT, the two COB-IDs and the
// mapping. The cases reach for the edges: SRDO 64 with 65535, 255 and 0x17F/0x180, and mappings
// that fill a frame. Every second mapping entry is the inverted copy of the one before, so 4
// entries of 32 bits carry 2 x 32 = 64 bits, and 16 of 8 bits carry 8 x 8 = 64.
std::vector<FileCase> FileCases() {
    return {
        {"OneSrdo", {{1, 1, 25, 20, 0x101, 0x102, {0x61280120, 0x61290120}}}},
        {"ThreeNotInARow",
         {{2, 2, 10, 15, 0x111, 0x112, Mapping(2, 16)},
          {17, 1, 500, 1, 0x141, 0x142, Mapping(4, 32)},
          {64, 2, 65535, 255, 0x17F, 0x180, Mapping(2, 8)}}},
        {"FourEntries", {{5, 1, 25, 20, 0x109, 0x10A, Mapping(4, 32)}}},
        {"SixteenEntries", {{6, 2, 25, 20, 0x10B, 0x10C, Mapping(16, 8)}}},
        {"Disabled", {{3, 0, 25, 20, 0x105, 0x106, {}}}},
        {"CompactSignatures",
         {{1, 1, 25, 20, 0x101, 0x102, Mapping(2, 32)},
          {9, 2, 30, 40, 0x121, 0x122, Mapping(4, 16)}},
         Signatures::Compact},
    };
}

// Compares the signatures with those of a separate model, so the expected numbers are not taken
// from the code under test.
TEST(DcfSrdoCheck, EverySrdoOfTheFile_SignaturesOfTheModel) {
    for (const FileCase& c : FileCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<DcfSignatureCheck> checks =
            CheckedSrdos(srdo_reference::DcfText(c.srdos, c.signatures));
        ASSERT_EQ(checks.size(), c.srdos.size());
        for (std::size_t i = 0; i < checks.size(); ++i) {
            // Name and sub-index follow the SRDO's number, not its position in the list:
            // ThreeNotInARow has to give srdo2, srdo17 and srdo64.
            EXPECT_EQ(checks[i].name, "srdo" + std::to_string(c.srdos[i].number));
            EXPECT_EQ(checks[i].entry, (ObjectEntry{0x13FF, std::uint8_t(c.srdos[i].number)}));
            // This holds for the disabled SRDO too: a signature that is present is compared even
            // with direction 0.
            EXPECT_EQ(checks[i].verdict, DcfVerdict::Ok) << checks[i].message;
            EXPECT_EQ(checks[i].computed, srdo_reference::Signature(c.srdos[i]));
        }
    }
}

TEST(DcfSrdoCheck, Unsigned_SignedToTheModelsSignaturesAndNothingElse) {
    for (const FileCase& c : FileCases()) {
        SCOPED_TRACE(c.name);
        const std::string text = srdo_reference::DcfText(c.srdos, Signatures::None);
        // Kept beyond the loop, since the property check at the end needs the state before
        // signing.
        const std::vector<DcfSignatureCheck> before = CheckedSrdos(text);
        ASSERT_EQ(before.size(), c.srdos.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            // A signature the device never checks is not missing.
            EXPECT_EQ(before[i].verdict,
                      c.srdos[i].direction == 0 ? DcfVerdict::NotUsed : DcfVerdict::Absent)
                << before[i].name;
        }
        const DcfSigning signing = SignedSrdos(text);
        ASSERT_EQ(signing.outcome, DcfSigning::Outcome::Signed) << signing.message;
        // One change for each SRDO, the disabled one included: its missing signature is reported
        // as NotUsed, yet signing writes it.
        ASSERT_EQ(signing.changes.size(), c.srdos.size());
        for (std::size_t i = 0; i < c.srdos.size(); ++i) {
            EXPECT_EQ(signing.changes[i].after,
                      srdo_reference::Hex4(srdo_reference::Signature(c.srdos[i])));
        }
        // The property has to be judged by the profile SignedSrdos signs with; the sensor's rules
        // differ.
        EXPECT_EQ(signed_file_property::Violation(text, signing, before, std::nullopt,
                                                  *FindDcfProfile("cia304")),
                  "");
    }
}

TEST(DcfSrdoCheck, SensorFile_SameSrdoSignaturesAsTheSensorsProfile) {
    // The sensor's rules take COB-IDs that are not a pair; every other device's refuse them.
    EXPECT_EQ(CheckedSrdos(SignedFile())[0].verdict, DcfVerdict::Refused);
    // Makes the COB-IDs of the first SRDO a pair, so both sets of rules can compute its signature.
    // The stored one was made for the old value, which is why the verdict is compared with the
    // sensor's and not with Ok.
    const std::string text = Replaced(SignedFile(), "ParameterValue=0x102", "ParameterValue=0x106");
    const DcfChecks sensor = Checked(text);
    const std::vector<DcfSignatureCheck> srdos = CheckedSrdos(text);
    // Only the SRDO signatures are listed here. The sensor's own list begins with the same two,
    // followed by those of 61FF, so one index serves both.
    ASSERT_EQ(srdos.size(), 2u);
    for (std::size_t i = 0; i < srdos.size(); ++i) {
        EXPECT_EQ(srdos[i].name, sensor[i].name);
        EXPECT_EQ(srdos[i].verdict, sensor[i].verdict) << srdos[i].message;
        EXPECT_EQ(srdos[i].computed, sensor[i].computed);
        EXPECT_EQ(srdos[i].stored, sensor[i].stored);
    }
    EXPECT_EQ(srdos[1].verdict, DcfVerdict::Ok);
}

// One faulty SRDO, the verdict expected and a part of its message. Where from is null, the model's
// text is used as it is.
struct RefusalCase {
    const char* name;
    Srdo srdo;
    /// A text of the file and what takes its place, where the model cannot write the fault.
    const char* from = nullptr;
    const char* to = nullptr;
    DcfVerdict verdict = DcfVerdict::Refused;
    const char* says = "";
};

TEST(DcfSrdoCheck, ValuesNoDeviceAccepts_Refused) {
    // Two entries of 32 bits, a value and its inverted copy: a mapping without fault, so that a
    // case using it fails for its other value alone.
    const auto two = Mapping(2, 32);
    // Each case is built so that no other rule can answer first. 0xFF is odd and so fails only for
    // lying below 257; 66 mapping entries are an even count, and at 1 bit each they carry 33 bits,
    // well within a frame, which leaves only the limit on the count. Mapping(4, 40) has a fitting
    // count but carries 2 x 40 = 80 bits, more than 64. In the texts to replace, 257 is cob-id1
    // 0x101 as the model writes it, in decimal.
    const RefusalCase cases[] = {
        {"DirectionThree",
         {1, 3, 25, 20, 0x101, 0x102, two},
         nullptr,
         nullptr,
         DcfVerdict::Refused,
         "1301sub1, line 10 (direction): 3 (0x3) is not accepted"},
        {"RefreshTimeZero",
         {1, 1, 0, 20, 0x101, 0x102, two},
         nullptr,
         nullptr,
         DcfVerdict::Refused,
         "(refresh-time): 0 (0x0) is not accepted"},
        {"SrvtZero",
         {1, 1, 25, 0, 0x101, 0x102, two},
         nullptr,
         nullptr,
         DcfVerdict::Refused,
         "(srvt): 0 (0x0) is not accepted"},
        {"CobId1Even",
         {1, 1, 25, 20, 0x102, 0x103, two},
         nullptr,
         nullptr,
         DcfVerdict::Refused,
         "(cob-id1): 258 (0x102) is not accepted; accepted values: odd values from 257"},
        {"CobIdBelowTheRange",
         {1, 1, 25, 20, 0xFF, 0x100, two},
         nullptr,
         nullptr,
         DcfVerdict::Refused,
         "(cob-id1): 255 (0xFF) is not accepted"},
        {"CobId2NotTheNext",
         {1, 1, 25, 20, 0x101, 0x104, two},
         nullptr,
         nullptr,
         DcfVerdict::Refused,
         "1301sub6 (cob-id2): 260 (0x104) is not the COB-ID after cob-id1 257 (0x101)"},
        {"MappingCountOdd",
         {1, 1, 25, 20, 0x101, 0x102, Mapping(3, 8)},
         nullptr,
         nullptr,
         DcfVerdict::Refused,
         "(mapping-count): 3 (0x3) is not accepted"},
        {"MappingCountAbove64",
         {1, 1, 25, 20, 0x101, 0x102, Mapping(66, 1)},
         nullptr,
         nullptr,
         DcfVerdict::Refused,
         "(mapping-count): 66 (0x42) is not accepted"},
        {"TransmissionType255",
         {1, 1, 25, 20, 0x101, 0x102, two},
         "ParameterValue=254",
         "ParameterValue=255",
         DcfVerdict::Refused,
         "1301sub4, line 25: 255 (0xFF) is not an SRDO's transmission type"},
        {"InUseWithoutData",
         {1, 2, 25, 20, 0x101, 0x102, {}},
         nullptr,
         nullptr,
         DcfVerdict::Refused,
         "1381sub0 (an SRDO in use) maps no data"},
        {"InvertedCopyShorter",
         {1, 1, 25, 20, 0x101, 0x102, {0x61280120, 0x61290110}},
         nullptr,
         nullptr,
         DcfVerdict::Refused,
         "differ in length: 1381sub1, line 45 maps 32 bits, but 1381sub2, line 50, its "
         "inverted copy, 16"},
        {"MoreThanOneFrame",
         {1, 1, 25, 20, 0x101, 0x102, Mapping(4, 40)},
         nullptr,
         nullptr,
         DcfVerdict::Refused,
         "maps more than the 64 bits one message carries"},
        {"ReadOnlyCobId",
         {1, 1, 25, 20, 0x101, 0x102, two},
         "AccessType=rw\r\nParameterValue=257",
         "AccessType=ro\r\nParameterValue=257",
         DcfVerdict::Refused,
         "has AccessType ro"},
        {"MappingEntryMissing",
         {1, 1, 25, 20, 0x101, 0x102, two},
         "[1381sub2]",
         "[1381sub9]",
         DcfVerdict::Incomplete,
         "1381sub2 (mapping) is missing"},
        {"CobIdOfTheNode",
         {1, 1, 25, 20, 0x101, 0x102, two},
         "ParameterValue=257",
         "ParameterValue=$NODEID+0xFA",
         DcfVerdict::Absent,
         "13FFsub1 holds no signature"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Written without signatures, so a file without fault would be Absent; a wrong stored
        // signature cannot be mistaken for the fault under test.
        std::string text = srdo_reference::DcfText(std::vector{c.srdo}, Signatures::None);
        if (c.from != nullptr) {
            text = Replaced(text, c.from, c.to);
        }
        const std::vector<DcfSignatureCheck> checks = CheckedSrdos(text);
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks[0].verdict, c.verdict) << checks[0].message;
        EXPECT_NE(checks[0].message.find(c.says), std::string::npos) << checks[0].message;
        // Absent marks the one case without a fault, a COB-ID given through $NODEID. Refused and
        // Incomplete both have to stop signing.
        if (c.verdict != DcfVerdict::Absent) {
            EXPECT_EQ(SignedSrdos(text).outcome, DcfSigning::Outcome::Refused);
        }
    }
}

/// The SRDOs a file configures, and those whose signature it stores without configuring them: a
/// master downloads that signature all the same, so it is judged, and it cannot be right.
TEST(DcfSrdoCheck, OnlyConfiguredSrdos_ASignatureAloneIsJudged) {
    const std::vector<Srdo> srdos{{4, 1, 25, 20, 0x107, 0x108, Mapping(2, 32)}};
    // The added section stores a signature for SRDO 5, while the file has nothing at 1305h, where
    // its parameters would be.
    const std::string text = srdo_reference::DcfText(srdos, Signatures::OwnSubs) +
                             "[13FFsub5]\r\nDataType=0x0006\r\nParameterValue=0x1234\r\n";
    const std::vector<DcfSignatureCheck> checks = CheckedSrdos(text);
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[0].name, "srdo4");
    EXPECT_EQ(checks[1].name, "srdo5");
    EXPECT_EQ(checks[1].verdict, DcfVerdict::Incomplete);
    EXPECT_EQ(checks[1].stored, 0x1234);
    EXPECT_NE(checks[1].message.find("1305sub1 (direction) is missing"), std::string::npos)
        << checks[1].message;
    // The signature of SRDO 4 is right, yet the one that cannot be computed refuses the whole
    // file.
    EXPECT_EQ(SignedSrdos(text).outcome, DcfSigning::Outcome::Refused);
    // A file without any SRDO gives an empty list, not a refusal.
    EXPECT_TRUE(CheckedSrdos("[FileInfo]\r\nFileName=empty.dcf\r\n").empty());
}

TEST(DcfSrdoCheck, ConfigurationValid_ReadFromItsOwnSection) {
    const std::vector<Srdo> srdos{{1, 1, 25, 20, 0x101, 0x102, Mapping(2, 32)}};
    // What the model writes as the value of 13FEh, where nullopt leaves it out, and whether the
    // configuration then counts as valid.
    struct Case {
        const char* name;
        std::optional<unsigned> written;
        bool valid;
    };
    const Case cases[] = {{"Valid", 0xA5, true}, {"Zero", 0, false}, {"None", std::nullopt, false}};
    for (const Case& c : cases) {
        const DcfDocument document(srdo_reference::DcfText(srdos, Signatures::OwnSubs, c.written),
                                   SrdoInterest());
        const DcfConfigurationValid valid = ConfigurationValidOf(document);
        // Zero and None are both not valid, so only the value tells a written 0 from one that is
        // not there. The cast gives both sides of the comparison the same optional type.
        EXPECT_EQ(valid.value, c.written ? std::optional<std::int64_t>(*c.written) : std::nullopt)
            << c.name;
        EXPECT_EQ(valid.Valid(), c.valid) << c.name;
    }
}

/// A section without ObjectType is a variable's; a record's or an array's holds no value of its
/// own.
TEST(DcfSrdoCheck, ConfigurationValid_OnlyAVariableHasAValueInItsSection) {
    const std::vector<Srdo> srdos{{1, 1, 25, 20, 0x101, 0x102, Mapping(2, 32)}};
    const std::string text = srdo_reference::DcfText(srdos, Signatures::OwnSubs, 0xA5);
    // Returns the value itself, so nothing is left pointing at the document, which ends with the
    // call.
    const auto read = [](const std::string& variant) {
        return ConfigurationValidOf(DcfDocument(variant, SrdoInterest())).value;
    };
    // An optional without a value never equals 0xA5, so this also shows that a value was read. In
    // CANopen object type 0x7 is a variable and 0x9 a record; the value stays in the section in
    // both texts, and only the type decides whether it counts.
    EXPECT_EQ(read(Replaced(text, "ObjectType=0x7\r\n", "")), 0xA5);
    EXPECT_EQ(read(Replaced(text, "ObjectType=0x7\r\n", "ObjectType=0x9\r\n")), std::nullopt);
}

} // namespace
