// The file's other values as writes ahead of the safety part: which entries, in which order, and
// which values refuse the whole.
#include "dcf/DcfOtherWrites.h"

#include "dcf/DcfEntries.h"
#include "dcf/DcfProfile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

std::string Entry(std::string_view name, std::string_view keys) {
    return "[" + std::string(name) + "]\n" + std::string(keys) + "\n";
}

std::string Variable(std::string_view name, std::string_view dataType, std::string_view value,
                     std::string_view access = "rw") {
    return Entry(name, "DataType=" + std::string(dataType) + "\nAccessType=" + std::string(access) +
                           "\nParameterValue=" + std::string(value));
}

std::string Joined(std::initializer_list<std::string> sections) {
    std::string text;
    for (const std::string& section : sections) {
        text += section;
    }
    return text;
}

DcfOtherWrites OtherWritesOf(std::string text, std::span<const ObjectEntry> excluded = {}) {
    const DcfDocument document(std::move(text), EveryObjectInterest());
    return OtherParameterWrites(document, excluded, std::nullopt, kEnglish);
}

PlannedWrite Other(std::uint16_t index, std::uint8_t sub, std::size_t size, std::uint32_t value) {
    return {{index, sub}, size, value, WriteStep::OtherParameter, {}, {}};
}

/// Each entry a master downloads, the rest left out; the TPDO taken out of use for its mapping
/// and put back last, wherever the file writes its sections.
TEST(DcfOtherWrites, DeviceFile_DownloadedValuesInIndexOrder_PdoNotValidWhileMapped) {
    const std::string text = Joined({
        Entry("DeviceComissioning", "NodeID=5"),              // $NODEID
        Variable("2000sub1", "0x0006", "0x1234"),             // written
        Variable("2000sub2", "0x0006", "7", "ro"),            // the device keeps its own
        Variable("2000sub3", "0x0006", "8") + "ObjFlags=1\n", // refuses the write
        Entry("2000sub4", "DataType=0x0006\nAccessType=rw\nDefaultValue=9"), // no ParameterValue
        Variable("2001", "0x0002", "-2"), // a variable, two's complement
        Entry("2002", "ObjectType=0x8\nDataType=0x0007\nAccessType=rw\nCompactSubObj=2"),
        Entry("2002Value", "NrOfEntries=1\n2=0xCAFE"),   // sub-index 2 only
        Variable("2003sub1", "0x0008", "1.5"),           // REAL32 bits
        Variable("1010sub1", "0x0007", "0x65766173"),    // "save", a command
        Variable("1A00sub0", "0x0005", "2"),             // the mapping ahead of its PDO
        Variable("1A00sub1", "0x0007", "0x20000110"),    // mapping entry 1
        Variable("1A00sub2", "0x0007", "0x20010108"),    // mapping entry 2
        Variable("1800sub1", "0x0007", "$NODEID+0x180"), // valid
        Variable("1800sub2", "0x0005", "254"),           // transmission type
        Variable("1301sub1", "0x0005", "1"),             // the safety part's
    });
    const std::array<ObjectEntry, 1> safety{{{0x1301, 1}}};

    const DcfOtherWrites other = OtherWritesOf(text, safety);

    EXPECT_EQ(other.refusal, "");
    const std::vector<PlannedWrite> expected{
        Other(0x1800, 1, 4, 0x80000185), Other(0x1800, 2, 1, 254),        Other(0x1A00, 0, 1, 0),
        Other(0x1A00, 1, 4, 0x20000110), Other(0x1A00, 2, 4, 0x20010108), Other(0x1A00, 0, 1, 2),
        Other(0x1800, 1, 4, 0x185),      Other(0x2000, 1, 2, 0x1234),     Other(0x2001, 0, 1, 0xFE),
        Other(0x2002, 2, 4, 0xCAFE),     Other(0x2003, 1, 4, 0x3FC00000),
    };
    EXPECT_EQ(other.writes, expected);
}

/// A PDO the file leaves not valid keeps its COB-ID written once, and a mapping count of 0 is not
/// written twice: a concise DCF refuses a repeat with the same data.
TEST(DcfOtherWrites, UnusedPdo_EachValueWrittenOnce) {
    const std::string text = Variable("1400sub1", "0x0007", "0x80000201") +
                             Variable("1600sub0", "0x0005", "0") +
                             Variable("1600sub1", "0x0007", "0x20000108");

    const DcfOtherWrites other = OtherWritesOf(text);

    const std::vector<PlannedWrite> expected{
        Other(0x1400, 1, 4, 0x80000201),
        Other(0x1600, 0, 1, 0),
        Other(0x1600, 1, 4, 0x20000108),
    };
    EXPECT_EQ(other.refusal, "");
    EXPECT_EQ(other.writes, expected);
}

struct RefusedCase {
    const char* name;
    std::string text;
    /// What the refusal says: the entry, its line and why.
    const char* says;
};

class RefusedValue : public testing::TestWithParam<RefusedCase> {};

/// A value a master downloads but cannot be written as a number of its size refuses every write,
/// naming the entry; so does a PDO mapping that no order a device takes can write.
TEST_P(RefusedValue, NoWrites_RefusalNamesTheEntry) {
    const std::string good = Variable("2100sub1", "0x0005", "1");

    const DcfOtherWrites other = OtherWritesOf(GetParam().text + good);

    EXPECT_TRUE(other.writes.empty());
    EXPECT_NE(other.refusal.find(GetParam().says), std::string::npos) << other.refusal;
}

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedValue,
    testing::Values(RefusedCase{"VisibleString", Variable("2000sub1", "0x0009", "abc"),
                                "2000sub1, line 4 has DataType 0x0009"},
                    RefusedCase{"NotANumber", Variable("2000sub1", "0x0006", "12ab"),
                                "2000sub1, line 4: \"12ab\" is not a number"},
                    RefusedCase{"TooBigForUnsigned8", Variable("2000sub1", "0x0005", "0x100"),
                                "2000sub1, line 4: 256 (0x100) is out of the range of UNSIGNED8"},
                    RefusedCase{"NoDataType", Entry("2000sub1", "AccessType=rw\nParameterValue=1"),
                                "2000sub1, line 3 has no DataType"},
                    RefusedCase{"Real32NotDecimal", Variable("2000sub1", "0x0008", "0x3F800000"),
                                "2000sub1, line 4: \"0x3F800000\" is not a decimal number"},
                    RefusedCase{"CompactValueEmpty",
                                Entry("2002", "ObjectType=0x8\nDataType=0x0007\nAccessType=rw\n"
                                              "CompactSubObj=2") +
                                    Entry("2002Value", "1="),
                                "[2002Value] 1, line 7: the value is empty"},
                    RefusedCase{"MappingWithoutCobId",
                                Variable("1A00sub0", "0x0005", "1") +
                                    Variable("1A00sub1", "0x0007", "0x20000110"),
                                "1A00sub1 is given but not the COB-ID 1800sub1"},
                    RefusedCase{"MappingWithoutCount",
                                Variable("1800sub1", "0x0007", "0x181") +
                                    Variable("1A00sub1", "0x0007", "0x20000110"),
                                "1A00sub1 is given but not the mapping count 1A00sub0"}),
    [](const auto& info) { return std::string(info.param.name); });

/// A file of many bad values gives a refusal of bounded length that still counts them all.
TEST(DcfOtherWrites, ManyRefusals_TenListedTheRestCounted) {
    std::string text;
    for (std::uint8_t sub = 1; sub <= 200; ++sub) {
        text += Variable(EntryName({0x2000, sub}), "0x0005", "x");
    }

    const DcfOtherWrites other = OtherWritesOf(text);

    EXPECT_NE(other.refusal.find("and 190 more"), std::string::npos) << other.refusal;
    EXPECT_LT(other.refusal.size(), 1000u);
}

std::string ReadExample(const std::string& name) {
    std::ifstream in(std::string(KVX_TEST_DATA_DIR "/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The safety part a concise DCF writes itself: every SRDO object and what the plan writes.
std::vector<ObjectEntry> SafetyPart(std::span<const PlannedWrite> plan) {
    std::vector<ObjectEntry> entries;
    for (std::uint32_t index = 0x1301; index <= 0x13FF; ++index) {
        for (std::uint32_t sub = 0; sub <= 0xFF; ++sub) {
            entries.push_back({static_cast<std::uint16_t>(index), static_cast<std::uint8_t>(sub)});
        }
    }
    for (const PlannedWrite& write : plan) {
        entries.push_back(write.entry);
    }
    return entries;
}

struct ExampleCase {
    const char* file;
    /// The EMCY COB-ID where the file gives it, and each PDO's COB-ID twice, not valid first.
    std::size_t writes;
};

class OtherValuesOfExample : public testing::TestWithParam<ExampleCase> {};

TEST_P(OtherValuesOfExample, AllWrittenOutsideTheSafetyPart) {
    const DcfDocument document(ReadExample(GetParam().file), EveryObjectInterest());
    const DcfFilePlan plan =
        PlanFile(document, *FittingProfile(document).profile, std::nullopt, kEnglish);
    ASSERT_EQ(plan.refusal, "");

    const DcfOtherWrites other =
        OtherParameterWrites(document, SafetyPart(plan.writes), std::nullopt, kEnglish);

    EXPECT_EQ(other.refusal, "");
    EXPECT_EQ(other.writes.size(), GetParam().writes);
}

INSTANTIATE_TEST_SUITE_P(Examples, OtherValuesOfExample,
                         testing::Values(ExampleCase{"kvx-node5.dcf", 3},
                                         ExampleCase{"network/brake-node20.dcf", 5},
                                         ExampleCase{"network/door-node33.dcf", 5},
                                         ExampleCase{"network/drive-node10.dcf", 5},
                                         ExampleCase{"network/io-node7.dcf", 5},
                                         ExampleCase{"network/plc-node12.dcf", 5},
                                         ExampleCase{"network/sensor-node1.dcf", 3}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             std::erase_if(name, [](char c) { return !std::isalnum(c); });
                             return name;
                         });

} // namespace
