#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The buffer a signature's record is built in, and little-endian writing into it.

/// The bytes a signature is computed over; a record uses 23, 10 or 21 of them.
using ParameterRecord = std::array<std::uint8_t, 100>;

/// Writes the lowest `width` bytes of value at offset, lowest byte first.
constexpr void WriteLittleEndian(ParameterRecord& record, std::size_t offset, std::size_t width,
                                 std::uint64_t value) {
    for (std::size_t i = 0; i < width; ++i) {
        record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}
