/*
 * Builds an SRDO's record and its CRC, and judges a mapping from the bit sums that MappedBits
 * gathers. The two paths are independent: SrdoSignature also takes a mapping that JudgeSrdoMapping
 * faults. The record's layout is the order of the Append calls.
 */
#include "SrdoRecord.h"

#include "CrcEngine.h"

namespace {

constexpr std::uint32_t kBitLengthMask = 0xFF;

void Append(std::vector<std::uint8_t>& record, std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        record.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

} // namespace

std::vector<std::uint8_t> SrdoRecord(const SrdoValues& values) {
    std::vector<std::uint8_t> record;
    // Two mapping entries give 12 bytes of communication parameters, 1 of count and 2 * 5 of
    // entries: 23.
    record.reserve(SrdoRecordLength(values.mapping.size()));
    for (std::size_t i = 0; i < values.communication.size(); ++i) {
        Append(record, values.communication[i], SrdoCommunicationParameters[i].width);
    }
    Append(record, static_cast<std::uint32_t>(values.mapping.size()), SrdoMappingCount.width);
    for (std::size_t i = 0; i < values.mapping.size(); ++i) {
        Append(record, static_cast<std::uint32_t>(SrdoMappingEntry.sub + i),
               kSrdoMappingSubIndexWidth);
        Append(record, values.mapping[i], SrdoMappingEntry.width);
    }
    return record;
}

std::uint16_t SrdoSignature(const SrdoValues& values) {
    return ComputeCrc(SrdoRecord(values));
}

SrdoMappedBits MappedBits(std::span<const std::uint32_t> mapping) {
    SrdoMappedBits bits;
    // i counts from 0 but entries from 1, so an even i is an odd entry, the normal data.
    for (std::size_t i = 0; i < mapping.size(); ++i) {
        (i % 2 == 0 ? bits.normal : bits.inverted) += MappedBitLength(mapping[i]);
    }
    return bits;
}

std::uint32_t MappedBitLength(std::uint32_t entry) {
    return entry & kBitLengthMask;
}

SrdoMappingFault JudgeSrdoMapping(std::span<const std::uint32_t> mapping) {
    const SrdoMappedBits bits = MappedBits(mapping);
    if (bits.normal == 0 && bits.inverted == 0) {
        return SrdoMappingFault::NoData;
    }
    if (bits.normal != bits.inverted) {
        return SrdoMappingFault::LengthsDiffer;
    }
    // Both sums are equal by now, so testing one covers both; exactly 64 bits still fit.
    return bits.normal > Srdo::kDataBitsMax ? SrdoMappingFault::TooLong : SrdoMappingFault::None;
}
