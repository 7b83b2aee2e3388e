// The concise DCF codec: a plan saved and read back byte for byte, and bytes of any origin that
// must be refused at the right byte, with bounded memory and in O(n log n).

#include "dcf/ConciseDcf.h"

#include "signature/SrdoObjects.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_literals;

namespace {

/// Concise DCF bytes written field by field, lowest byte first, so that a case can get any field
/// wrong.
class Bytes {
public:
    // The count is written as given and not compared with the entries that follow, so a case can
    // claim more or fewer than there are.
    Bytes& Count(std::uint32_t count) { return Number(count, 4); }
    // Seven bytes: index in two, sub-index in one, size in four. The size is free, so it can be
    // zero or run past the data.
    Bytes& Header(std::uint16_t index, std::uint8_t sub, std::uint32_t size) {
        Number(index, 2);
        Number(sub, 1);
        return Number(size, 4);
    }
    // Takes the size from the data, so this entry is always well formed and 7 bytes longer than
    // its data.
    Bytes& Entry(std::uint16_t index, std::uint8_t sub, std::string_view data) {
        Header(index, sub, static_cast<std::uint32_t>(data.size()));
        return Raw(data);
    }
    // Zero bytes are kept only if the caller's view includes them: a plain literal ends at its
    // first zero, which is why data with zeros is written with the s suffix.
    Bytes& Raw(std::string_view raw) {
        bytes_ += raw;
        return *this;
    }
    // Lets a chain of calls stand wherever a std::string is expected, as in the fields of
    // ConciseCase.
    operator std::string() const { return bytes_; }

private:
    Bytes& Number(std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            // The shift binds before the mask: for 0x1301 in two bytes, i = 0 gives 0x01 and i = 1
            // gives 0x13.
            bytes_ += static_cast<char>(value >> (8 * i) & 0xFF);
        }
        return *this;
    }

    std::string bytes_;
};

constexpr std::uint16_t kSrdo1Parameters = ObjectIndex::kSrdo1Communication;

/// A write of the plan; its step and signature do not reach the bytes.
PlannedWrite Planned(ObjectEntry entry, std::size_t size, std::uint32_t value) {
    PlannedWrite write;
    write.entry = entry;
    write.size = size;
    write.value = value;
    return write;
}
constexpr std::uint16_t kMapping1 = ObjectIndex::kSrdo1Mapping;

TEST(ConciseDcf, SmallPlan_EncodesToItsBytesAndDecodesBack) {
    // SRDO 1 off, its mapping cleared, written and counted, its refresh time, on, signed; 13FEh.
    const std::vector<PlannedWrite> plan{
        Planned({kSrdo1Parameters, 1}, 1, 0),
        Planned({kMapping1, 0}, 1, 0),
        Planned({kMapping1, 1}, 4, 0x62000120),
        Planned({kMapping1, 2}, 4, 0x62010120),
        Planned({kMapping1, 0}, 1, 2),
        Planned({kSrdo1Parameters, 2}, 2, 25),
        Planned({kSrdo1Parameters, 1}, 1, 1),
        Planned({ObjectIndex::kSrdoSignatures, 1}, 2, 0x4A1E),
        Planned(Srdo::kConfigurationValidEntry, 1, 0xA5),
    };
    // Written out by hand rather than built from the plan, so that the encoder is not measured
    // against itself. The value 0x62000120 stands as 20 01 00 62, and 1301sub1 appears twice,
    // first with 0 and then with 1.
    const std::string expected = Bytes()
                                     .Count(9)
                                     .Entry(kSrdo1Parameters, 1, "\x00"s)
                                     .Entry(kMapping1, 0, "\x00"s)
                                     .Entry(kMapping1, 1, "\x20\x01\x00\x62"s)
                                     .Entry(kMapping1, 2, "\x20\x01\x01\x62"s)
                                     .Entry(kMapping1, 0, "\x02")
                                     .Entry(kSrdo1Parameters, 2, "\x19\x00"s)
                                     .Entry(kSrdo1Parameters, 1, "\x01")
                                     .Entry(0x13FF, 1, "\x1E\x4A")
                                     .Entry(0x13FE, 0, "\xA5");
    ASSERT_EQ(EncodeConciseDcf(plan), expected);

    const ConciseDcfReading reading = DecodeConciseDcf(expected);
    ASSERT_FALSE(reading.fault) << ConciseFaultText(reading, kEnglish);
    EXPECT_EQ(reading.entryCount, 9u);
    // Where the header of each entry starts: 4 bytes of count, then 7 bytes of header plus the
    // data for each entry before it. One data byte takes 4 to 12, four take 20 to 31, two take 50
    // to 59; the last entry starts at 76 and ends at 84.
    const std::array<std::size_t, 9> offsets{4, 12, 20, 31, 42, 50, 59, 67, 76};
    // Must stop the test on a difference, because the loop below indexes writes by the size of the
    // plan.
    ASSERT_EQ(reading.writes.size(), plan.size());
    for (std::size_t i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reading.writes[i].entry, plan[i].entry);
        EXPECT_EQ(reading.writes[i].data.size(), plan[i].size);
        EXPECT_EQ(reading.writes[i].offset, offsets[i]);
        EXPECT_EQ(ConciseValue(reading.writes[i]), plan[i].value);
    }
    // The way back must give the same bytes, so order and data lengths survive decoding.
    EXPECT_EQ(EncodeConciseWrites(reading.writes), expected);
}

TEST(ConciseDcf, Value_LittleEndianOfOneToFourBytesOnly) {
    // The high bit must not be taken for a sign: FF gives 255 and 00 80 gives 0x8000. Three bytes
    // are a number too, while no bytes or five give no value instead of a cut one.
    const std::array<std::pair<std::string, std::optional<std::uint32_t>>, 6> cases{{
        {"\xFF", 0xFF},
        {"\x00\x80"s, 0x8000},
        {"\x01\x02\x03", 0x030201},
        {"\xFF\xFF\xFF\xFF", 0xFFFFFFFF},
        {"", std::nullopt},
        {"\x01\x02\x03\x04\x05", std::nullopt},
    }};
    for (const auto& [data, value] : cases) {
        EXPECT_EQ(ConciseValue({{kSrdo1Parameters, 1}, data, 4}), value)
            << testing::PrintToString(data);
    }
}

// One row for DecodeConciseDcf(): either a fault with its place, or accepted bytes with their
// number of writes. Fields for the other outcome are not looked at.
struct ConciseCase {
    // Also becomes the name of the test, so it may hold only letters, digits and underscores and
    // must be unique within its suite.
    const char* name;
    std::string bytes;
    /// Nothing for bytes that must be accepted.
    std::optional<ConciseFault> fault;
    std::size_t offset = 0;
    // Left at its default where the fault belongs to the whole file and not to one entry.
    ObjectEntry entry;
    /// How the English fault text starts.
    std::string says;
    /// The number of writes read from bytes that are accepted.
    std::size_t writes = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConciseCase. A failing case then shows its name instead of its raw bytes.
void PrintTo(const ConciseCase& c, std::ostream* os) {
    *os << c.name;
}

class ConciseDcfBytes : public testing::TestWithParam<ConciseCase> {};

TEST_P(ConciseDcfBytes, FaultAndWhere) {
    const ConciseCase& c = GetParam();
    const ConciseDcfReading reading = DecodeConciseDcf(c.bytes);
    // Stops on the wrong outcome, since the checks that follow differ for accepted and refused
    // bytes.
    ASSERT_EQ(reading.fault, c.fault) << ConciseFaultText(reading, kEnglish);
    if (!c.fault) {
        EXPECT_EQ(reading.writes.size(), c.writes);
        EXPECT_EQ(EncodeConciseWrites(reading.writes), c.bytes);
        EXPECT_EQ(ConciseFaultText(reading, kEnglish), "");
        return;
    }
    EXPECT_TRUE(reading.writes.empty());
    // An empty vector may still hold memory after being cleared. Capacity 0 shows that a refused
    // file leaves no reserved space behind, whatever count it claimed.
    EXPECT_EQ(reading.writes.capacity(), 0u);
    EXPECT_EQ(reading.faultOffset, c.offset);
    EXPECT_EQ(reading.faultEntry, c.entry);
    // With start position 0, rfind can match only at the very beginning, so this asks whether the
    // text starts with the expected words.
    EXPECT_EQ(ConciseFaultText(reading, kEnglish).rfind(c.says, 0), 0u)
        << ConciseFaultText(reading, kEnglish);
    const std::string german = ConciseFaultText(reading, kGerman);
    EXPECT_EQ(german.rfind("bei Byte " + std::to_string(c.offset) + ": ", 0), 0u) << german;
}

const std::string kOn = "\x01";
// 25 in two bytes; the s suffix keeps the zero byte.
const std::string kRefreshTime = "\x19\x00"s;

// The smallest entry takes 8 bytes, a 7-byte header and one byte of data, and the count is held
// against that first. A count of 2 needs 16 bytes: CountOneMoreThanFits has 8 + 7 = 15 and fails
// at byte 0. HeaderCutByTheEnd has 12 + 4 = 16 and passes, then fails at byte 16, where 4 bytes
// are left for a header. SizeNearFourGiB would pass if offset and size were added in 32 bits and
// wrapped around. In the repeats, 4 + 8 + 9 puts the third entry at byte 21.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ConciseDcfBytes,
    testing::Values(
        ConciseCase{"NoBytes", "", ConciseFault::NoCount, 0, {}, "at byte 0: fewer than 4 bytes"},
        ConciseCase{"ThreeBytes",
                    Bytes().Raw("\x01\x00\x00"s),
                    ConciseFault::NoCount,
                    0,
                    {},
                    "at byte 0: fewer than 4 bytes"},
        // Refused before anything is kept: taken at its word, the count asks for 4 billion writes.
        ConciseCase{"HugeCountAlone",
                    Bytes().Count(0xFFFFFFFF),
                    ConciseFault::CountBeyondData,
                    0,
                    {},
                    "at byte 0: the count of entries, 4294967295,"},
        ConciseCase{"CountOneMoreThanFits",
                    Bytes().Count(2).Entry(kSrdo1Parameters, 1, kOn).Raw("1234567"),
                    ConciseFault::CountBeyondData,
                    0,
                    {},
                    "at byte 0: the count of entries, 2,"},
        ConciseCase{"HeaderCutByTheEnd",
                    Bytes().Count(2).Entry(kSrdo1Parameters, 1, "12345").Raw("\x02\x13\x01\x00"s),
                    ConciseFault::CountBeyondData,
                    16,
                    {},
                    "at byte 16: the count of entries, 2,"},
        ConciseCase{"ZeroSize",
                    Bytes().Count(2).Entry(kSrdo1Parameters, 1, kOn).Header(0x1302, 1, 0).Raw("x"),
                    ConciseFault::ZeroSize,
                    12,
                    {0x1302, 1},
                    "at byte 12: entry 1302sub1 has no data"},
        ConciseCase{"SizeBeyondData",
                    Bytes().Count(1).Header(kSrdo1Parameters, 2, 3).Raw(kRefreshTime),
                    ConciseFault::SizeBeyondData,
                    4,
                    {kSrdo1Parameters, 2},
                    "at byte 4: the data of entry 1301sub2 runs past the end"},
        ConciseCase{"SizeNearFourGiB",
                    Bytes().Count(1).Header(kSrdo1Parameters, 2, 0xFFFFFFFF).Raw("\x19"),
                    ConciseFault::SizeBeyondData,
                    4,
                    {kSrdo1Parameters, 2},
                    "at byte 4: the data of entry 1301sub2"},
        ConciseCase{"ByteAfterTheLastEntry",
                    Bytes().Count(1).Entry(0x13FE, 0, "\xA5").Raw("x"),
                    ConciseFault::TrailingBytes,
                    12,
                    {},
                    "at byte 12: bytes follow"},
        ConciseCase{"NoEntriesButData",
                    Bytes().Count(0).Raw("12345678"),
                    ConciseFault::TrailingBytes,
                    4,
                    {},
                    "at byte 4: bytes follow"},
        ConciseCase{"SameWriteTwice",
                    Bytes()
                        .Count(3)
                        .Entry(kSrdo1Parameters, 1, kOn)
                        .Entry(kSrdo1Parameters, 2, kRefreshTime)
                        .Entry(kSrdo1Parameters, 1, kOn),
                    ConciseFault::EntryTwice,
                    21,
                    {kSrdo1Parameters, 1},
                    "at byte 21: entry 1301sub1 is written a second time"},
        // The refresh time repeats before the direction does, though the direction sorts first.
        ConciseCase{"FirstRepeatInByteOrder",
                    Bytes()
                        .Count(4)
                        .Entry(kSrdo1Parameters, 1, kOn)
                        .Entry(kSrdo1Parameters, 2, kRefreshTime)
                        .Entry(kSrdo1Parameters, 2, kRefreshTime)
                        .Entry(kSrdo1Parameters, 1, kOn),
                    ConciseFault::EntryTwice,
                    21,
                    {kSrdo1Parameters, 2},
                    "at byte 21: entry 1301sub2"}),
    [](const auto& info) { return info.param.name; });

// A count of 0 with nothing behind it is a valid, empty plan. A repeat is a fault only if entry
// and data are both the same: 1301sub1 with 0 and later with 1 is two different writes.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ConciseDcfBytes,
    testing::Values(ConciseCase{"NoEntries", Bytes().Count(0), std::nullopt, 0, {}, "", 0},
                    // A plan switches an SRDO off before its mapping and on again after it.
                    ConciseCase{"SameEntryOtherData",
                                Bytes()
                                    .Count(3)
                                    .Entry(kSrdo1Parameters, 1, "\x00"s)
                                    .Entry(kMapping1, 0, "\x00"s)
                                    .Entry(kSrdo1Parameters, 1, kOn),
                                std::nullopt,
                                0,
                                {},
                                "",
                                3}),
    [](const auto& info) { return info.param.name; });

/// A repeat among 131,072 writes is found at once; comparing them pair by pair would take minutes.
TEST(ConciseDcf, ManyWrites_RepeatFoundAtTheEnd) {
    constexpr std::uint32_t kWrites = 1 << 17;
    // Write 65,536 goes to entry 2100sub0 with data 00 00, the same data as write 0 to 2000sub0. A
    // search by data alone would name the wrong entry.
    constexpr std::uint32_t kRepeated = kWrites / 2;
    Bytes bytes;
    // The repeat is counted too; otherwise it would be refused as bytes after the last entry.
    bytes.Count(kWrites + 1);
    // Each write 9 bytes, its own entry: index and sub-index count up, the data too.
    const auto write = [&bytes](std::uint32_t i) {
        // Braces make a string of exactly two characters, low byte first, with zeros kept.
        const std::string data{static_cast<char>(i), static_cast<char>(i >> 8)};
        bytes.Entry(static_cast<std::uint16_t>(0x2000 + (i >> 8)), static_cast<std::uint8_t>(i),
                    data);
    };
    for (std::uint32_t i = 0; i < kWrites; ++i) {
        write(i);
    }
    write(kRepeated);

    const ConciseDcfReading reading = DecodeConciseDcf(std::string(bytes));
    ASSERT_EQ(reading.fault, ConciseFault::EntryTwice);
    // The fault points at the second occurrence, not the first: 4 + 9 * 131072 = 1179652.
    EXPECT_EQ(reading.faultOffset, 4 + 9 * std::size_t{kWrites});
    EXPECT_EQ(reading.faultEntry, (ObjectEntry{0x2000 + (kRepeated >> 8), kRepeated & 0xFF}));
}

} // namespace
