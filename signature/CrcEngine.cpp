/*
 * Computes the signature a byte at a time: the table holds the effect of eight bit shifts for each
 * byte value, so ComputeCrc needs one lookup per byte.
 */
#include "CrcEngine.h"

namespace {

constexpr std::uint16_t kTopBit = 0x8000;

constexpr std::uint16_t TableEntry(std::uint8_t byte) {
    auto reg = static_cast<std::uint16_t>(byte << 8);
    for (int step = 0; step < 8; ++step) {
        // Read before the shift drops the bit. Byte 0x01 starts as 0x0100, reaches 0x8000 after
        // seven shifts, and the eighth leaves 0x1021.
        const bool carry = (reg & kTopBit) != 0;
        reg = static_cast<std::uint16_t>(reg << 1);
        if (carry) {
            reg ^= kCrcPolynomial;
        }
    }
    return reg;
}

constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
    std::array<std::uint16_t, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = TableEntry(static_cast<std::uint8_t>(i));
    }
    return table;
}

} // namespace

// Built at compile time, so it is ready before any dynamic initialisation runs.
constinit const std::array<std::uint16_t, 256> CrcTable = MakeCrcTable();

std::uint16_t ComputeCrc(std::span<const std::uint8_t> record) {
    std::uint16_t accumulator = kCrcInitialValue;
    for (const std::uint8_t byte : record) {
        const auto index = static_cast<std::uint8_t>((accumulator >> 8) ^ byte);
        accumulator = static_cast<std::uint16_t>(CrcTable[index] ^ (accumulator << 8));
    }
    return accumulator;
}
