#pragma once

#include "SrdoObjects.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The signature of any device's SRDO: the record its configuration makes and the mapping a device
// can send. The sensor's two SRDOs are two of them, with a fixed mapping of two entries.

/// The values of one SRDO's record.
struct SrdoValues {
    /// In the order of SrdoCommunicationParameters.
    std::array<std::uint32_t, SrdoCommunicationParameters.size()> communication{};
    std::vector<std::uint32_t> mapping;
};

/// The record the signature is computed over: each communication parameter, the mapping count,
/// then each mapping entry after the sub-index byte that names it; little-endian.
std::vector<std::uint8_t> SrdoRecord(const SrdoValues& values);
std::uint16_t SrdoSignature(const SrdoValues& values);

/// Why a device that uses the SRDO cannot send or receive what it maps.
enum class SrdoMappingFault {
    None,
    NoData,        ///< no entry, or entries of no bits
    LengthsDiffer, ///< the normal data (odd entries) and its inverted copy (even) differ in bits
    TooLong,       ///< more bits than one message carries
};

/// The bits a mapping carries: the normal data (odd entries) and its inverted copy (even ones),
/// by the bit lengths in the entries' lowest byte.
struct SrdoMappedBits {
    std::uint32_t normal = 0;
    std::uint32_t inverted = 0;
};
SrdoMappedBits MappedBits(std::span<const std::uint32_t> mapping);

/// The bits one mapping entry maps: the length in its lowest byte.
std::uint32_t MappedBitLength(std::uint32_t entry);

/// Judges the mapping by the bits it carries.
SrdoMappingFault JudgeSrdoMapping(std::span<const std::uint32_t> mapping);
