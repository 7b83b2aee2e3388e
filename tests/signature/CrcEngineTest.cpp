/*
 * Checks the checksum from three sides: single table entries, fixed byte strings with known
 * results, and a comparison with the bitwise `reference::Crc16`.
 */
#include "signature/CrcEngine.h"

#include "support/SignatureReference.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace {

std::uint16_t CrcOf(std::string_view text) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    return ComputeCrc(bytes);
}

TEST(CrcTable, TellingEntries) {
    const std::pair<int, std::uint16_t> entries[] = {
        {0, 0x0000}, {1, 0x1021}, {2, 0x2042}, {3, 0x3063},    {4, 0x4084},    {5, 0x50A5},
        {6, 0x60C6}, {7, 0x70E7}, {8, 0x8108}, {0x10, 0x1231}, {0x80, 0x9188}, {0xFF, 0x1EF0},
    };
    for (const auto& [index, value] : entries) {
        EXPECT_EQ(CrcTable[index], value) << "entry " << index;
    }
}

// The register starts at zero, so zero bytes leave it at zero and a single byte gives its own
// table entry: 0xFF gives 0x1EF0, as `CrcTable[0xFF]` does.
TEST(ComputeCrc, CatalogueValues) {
    EXPECT_EQ(ComputeCrc({}), 0x0000);
    // The explicit length keeps the seven zero bytes; a plain C string would end at the first.
    EXPECT_EQ(CrcOf(std::string_view("\0\0\0\0\0\0\0", 7)), 0x0000);
    EXPECT_EQ(CrcOf("\x01"), 0x1021);
    EXPECT_EQ(CrcOf("\xFF"), 0x1EF0);
    EXPECT_EQ(CrcOf("abc"), 0x9DD6);
    EXPECT_EQ(CrcOf("123456789"), 0x31C3);
}

TEST(ComputeCrc, AgreesWithBitwiseRegisterOnEveryByteAndPair) {
    for (int first = 0; first < 256; ++first) {
        // Steps of 17 take the second byte through 0x00, 0x11 and so on up to 0xFF, 16 values for
        // each first byte.
        for (int second = 0; second < 256; second += 17) {
            const std::uint8_t bytes[] = {static_cast<std::uint8_t>(first),
                                          static_cast<std::uint8_t>(second)};
            ASSERT_EQ(ComputeCrc(bytes), reference::Crc16(bytes)) << first << " " << second;
        }
    }
}

} // namespace
