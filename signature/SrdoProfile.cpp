/*
 * Serialises one SRDO's values into a byte record, runs the CRC over it, and separately judges a
 * mapping by its bit sums. The order of the Append calls is the record's layout, so moving one
 * changes the bytes the signature covers. Values are not checked against their accepted ranges
 * here.
 */
#include "SrdoProfile.h"

#include "CrcEngine.h"

namespace {

namespace Sub = SubIndex;

constexpr std::uint32_t kBitLengthMask = 0xFF;

// Writes the lowest byte first and drops what lies above width: 0x0181 in two bytes becomes 81h,
// 01h.
void Append(std::vector<std::uint8_t>& record, std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        record.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

} // namespace

const SrdoParameter SrdoMappingCount{"mapping-count", Sub::kHighest, 1, Srdo::kMappingCountValues};

const SrdoParameter SrdoMappingEntry{"mapping", Sub::kFirstMapping, 4, Srdo::kMappingEntryValues};

std::vector<std::uint8_t> SrdoRecord(const SrdoValues& values) {
    std::vector<std::uint8_t> record;
    for (std::size_t i = 0; i < values.communication.size(); ++i) {
        Append(record, values.communication[i], SrdoCommunicationParameters[i].width);
    }
    Append(record, static_cast<std::uint32_t>(values.mapping.size()), SrdoMappingCount.width);
    for (std::size_t i = 0; i < values.mapping.size(); ++i) {
        Append(record, static_cast<std::uint32_t>(i + 1), 1);
        Append(record, values.mapping[i], SrdoMappingEntry.width);
    }
    return record;
}

std::uint16_t SrdoSignature(const SrdoValues& values) {
    return ComputeCrc(SrdoRecord(values));
}

SrdoMappingFault JudgeSrdoMapping(std::span<const std::uint32_t> mapping) {
    std::uint32_t normalBits = 0;
    std::uint32_t invertedBits = 0;
    for (std::size_t i = 0; i < mapping.size(); ++i) {
        (i % 2 == 0 ? normalBits : invertedBits) += mapping[i] & kBitLengthMask;
    }
    // Must come before the comparison: an empty mapping has equal sums of 0 and would otherwise
    // pass as None.
    if (normalBits == 0 && invertedBits == 0) {
        return SrdoMappingFault::NoData;
    }
    if (normalBits != invertedBits) {
        return SrdoMappingFault::LengthsDiffer;
    }
    return normalBits > Srdo::kDataBitsMax ? SrdoMappingFault::TooLong : SrdoMappingFault::None;
}
