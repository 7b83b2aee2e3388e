/*
 * Checks how `MeaningOf` turns the value of an object entry into a kind and, for some kinds, a
 * number or a mapped entry. Each row of the table runs as a test of its own and compares the whole
 * `EntryMeaning`. Rows on both sides of a range end pin the ranges: 1340h still has a direction,
 * 1341h gives a plain number.
 */
#include "signature/EntryMeaning.h"

#include <gtest/gtest.h>

namespace {

struct MeaningCase {
    const char* name;
    ObjectEntry entry;
    std::int64_t value;
    // Members that a row leaves out take their defaults and are compared as well.
    EntryMeaning meaning;
};

class EntryMeaningTest : public testing::TestWithParam<MeaningCase> {};

TEST_P(EntryMeaningTest, DecodesTheValueByItsEntry) {
    EXPECT_EQ(MeaningOf(GetParam().entry, GetParam().value), GetParam().meaning);
}

// A mapping value splits into index, subindex and bit length: 0x61280120 gives 6128h, 1 and 0x20,
// so 32 bits. Direction 3 has no meaning of its own and falls back to the plain number.
INSTANTIATE_TEST_SUITE_P(
    Entries, EntryMeaningTest,
    testing::Values(MeaningCase{"DirectionNotUsed", {0x1301, 1}, 0, {MeaningKind::NotUsed}},
                    MeaningCase{"DirectionTransmit", {0x1340, 1}, 1, {MeaningKind::Transmit}},
                    MeaningCase{"DirectionReceive", {0x1302, 1}, 2, {MeaningKind::Receive}},
                    MeaningCase{"DirectionRefused", {0x1302, 1}, 3, {MeaningKind::Number, 3}},
                    MeaningCase{"RefreshTime", {0x1301, 2}, 25, {MeaningKind::Milliseconds, 25}},
                    MeaningCase{"Srvt", {0x1301, 3}, 20, {MeaningKind::Milliseconds, 20}},
                    MeaningCase{"CobId", {0x1301, 5}, 0x101, {MeaningKind::None}},
                    MeaningCase{"MappingCount", {0x1381, 0}, 2, {MeaningKind::Number, 2}},
                    MeaningCase{"MappedEntry",
                                {0x1381, 1},
                                0x61280120,
                                {MeaningKind::MappedEntry, 32, {0x6128, 1}}},
                    MeaningCase{"LastSrdoMappedEntry",
                                {0x13C0, 2},
                                0x61270110,
                                {MeaningKind::MappedEntry, 16, {0x6127, 1}}},
                    MeaningCase{"EmptyMappingEntry", {0x1382, 4}, 0, {MeaningKind::NoEntry}},
                    // Beyond the SRDO objects: 1341h is no SRDO's, nor is 13FEh.
                    MeaningCase{"PastTheLastSrdo", {0x1341, 1}, 1, {MeaningKind::Number, 1}},
                    MeaningCase{"SensorParameter", {0x6101, 5}, 100, {MeaningKind::Number, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
