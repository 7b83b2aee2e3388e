// The record and signature of any device's SRDO: the sensor's SRDOs are such SRDOs, so every
// example of the sensor's SRDO signatures comes out the same through the generic record.

#include "signature/SrdoRecord.h"

#include "signature/RecordFromValues.h"
#include "signature/SignatureLayouts.h"
#include "support/SrdoReference.h"

#include <gtest/gtest.h>

namespace {

// Each entry holds index, subindex and bit length: 0x61280120 is 6128h, subindex 1, 32 bits. The
// entries of the second SRDO end in 0x10, so 16 bits.
constexpr std::uint32_t kSrdo1Mapping[] = {0x61280120, 0x61290120};
constexpr std::uint32_t kSrdo2Mapping[] = {0x61260110, 0x61270110};

// One set of field values with its expected signature; the tab decides which mapping goes with
// them.
struct SensorExample {
    const char* name;
    int tab;
    /// Direction, refresh time, SRVT, COB-ID 1, COB-ID 2.
    std::array<std::uint32_t, 5> values;
    std::uint16_t signature;
};

TEST(SrdoRecord, SensorExamplesGiveTheirSignatures) {
    const SensorExample examples[] = {
        {"Srdo1Design", kSrdo1Tab, {1, 0x19, 0x14, 0x101, 0x102}, 0x0201},
        {"Srdo2Design", kSrdo2Tab, {1, 0x19, 0x14, 0x111, 0x112}, 0xB5BA},
        {"Srdo1Direction0", kSrdo1Tab, {0, 0x19, 0x14, 0x101, 0x102}, 0x670A},
        {"Srdo2AllEmpty", kSrdo2Tab, {0, 0x19, 0x14, 0x111, 0x112}, 0xD0B1},
        {"Srdo1RefreshTime65535", kSrdo1Tab, {1, 0xFFFF, 0x14, 0x101, 0x102}, 0x1388},
        {"Srdo1RefreshTime100", kSrdo1Tab, {1, 100, 0x14, 0x101, 0x102}, 0x948A},
        {"Srdo1HighestCobIds", kSrdo1Tab, {1, 0x19, 0x14, 0x17F, 0x180}, 0xFE67},
    };
    for (const SensorExample& example : examples) {
        SCOPED_TRACE(example.name);
        // Both arrays have two elements and thus the same type, which lets the reference bind to
        // either one without a copy.
        const auto& mapping = example.tab == kSrdo1Tab ? kSrdo1Mapping : kSrdo2Mapping;
        const SrdoValues values{example.values, {std::begin(mapping), std::end(mapping)}};
        EXPECT_EQ(SrdoSignature(values), example.signature);

        // The sensor's record is built from the tab's layout and the five values alone, while the
        // generic record gets its mapping from the constants above. Equal bytes therefore also
        // show that the two mappings agree.
        const SignatureLayout& layout = *FindLayoutByTab(example.tab);
        const std::vector<std::int64_t> fields(example.values.begin(), example.values.end());
        ParameterRecord sensor{};
        const std::size_t length = BuildRecordFromValues(layout, fields, sensor);
        // `sensor` has a fixed size, so it is cut to the returned length; the comparison then
        // covers the length as well as the bytes.
        EXPECT_EQ(SrdoRecord(values),
                  std::vector<std::uint8_t>(sensor.begin(), sensor.begin() + length));
    }
}

TEST(SrdoRecord, RecordOfAnyLengthAgreesWithTheModel) {
    // Runs from an empty mapping to 64 entries in steps of two, far past the two entries of the
    // sensor's SRDOs.
    for (std::size_t entries = 0; entries <= 64; entries += 2) {
        // The model and `values` must hold the same numbers; only the leading 3 has no counterpart
        // in `SrdoValues`.
        srdo_reference::Srdo model{3, 2, 0x1234, 0xAB, 0x17D, 0x17E, {}};
        SrdoValues values{{2, 0x1234, 0xAB, 0x17D, 0x17E}, {}};
        for (std::size_t i = 0; i < entries; ++i) {
            // Each entry differs in index and subindex, so swapped or repeated entries would
            // change the record: i = 3 gives 0x20030308. With i at most 63, neither shifted part
            // runs into the next.
            const auto entry = static_cast<std::uint32_t>(0x20000008 + (i << 16) + (i << 8));
            model.mapping.push_back(entry);
            values.mapping.push_back(entry);
        }
        EXPECT_EQ(SrdoRecord(values), srdo_reference::Record(model)) << entries;
        EXPECT_EQ(SrdoSignature(values), srdo_reference::Signature(model)) << entries;
    }
}

TEST(SrdoRecord, MappingAsADeviceInUseSeesIt) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> mapping;
        SrdoMappingFault fault;
    };
    // Bit lengths are added up separately for the entries at even and at odd positions, and the
    // two sums are compared. In PairsDifferSumsAgree both are 24 bits, 8 + 16 and 16 + 8, which is
    // enough although no pair matches. Eight entries of 8 bits on each side make 64 bits and pass;
    // NineBytes has 64 + 8 = 72 and is too long. Entries with a length of zero count as no data.
    const Case cases[] = {
        {"TwoOf32Bits", {0x61280120, 0x61290120}, SrdoMappingFault::None},
        {"EightPairsOf8Bits", std::vector<std::uint32_t>(16, 0x20000108), SrdoMappingFault::None},
        {"None", {}, SrdoMappingFault::NoData},
        {"EntriesOfNoBits", {0x61280100, 0x61290100}, SrdoMappingFault::NoData},
        {"CopyShorter", {0x61280120, 0x61290110}, SrdoMappingFault::LengthsDiffer},
        {"PairsDifferSumsAgree",
         {0x20000108, 0x20000110, 0x20000110, 0x20000108},
         SrdoMappingFault::None},
        {"NineBytes", {0x20000140, 0x20000140, 0x20000108, 0x20000108}, SrdoMappingFault::TooLong},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JudgeSrdoMapping(c.mapping), c.fault) << c.name;
    }
}

} // namespace
