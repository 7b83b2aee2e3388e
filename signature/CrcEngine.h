#pragma once

#include <array>
#include <cstdint>
#include <span>

// The CRC-16 that every configuration signature is, computed over a record's bytes from a table.

/// Generator polynomial of the CRC-16 used for every configuration signature (CRC-16/XMODEM).
inline constexpr std::uint16_t kCrcPolynomial = 0x1021;
/// Register value at the start of every computation; there is no final XOR.
inline constexpr std::uint16_t kCrcInitialValue = 0x0000;

/// Entry i is the register after shifting byte i, placed in the high byte, eight times.
extern const std::array<std::uint16_t, 256> CrcTable;

/// Signature of the given bytes: table-driven CRC-16, most significant bit first.
std::uint16_t ComputeCrc(std::span<const std::uint8_t> record);
