/*
 * Decides how a value is to be read from where its entry stands: MeaningOf picks the communication
 * or mapping rules by the object's index, these go on by sub-index, and an entry of another object
 * is a plain number.
 */
#include "EntryMeaning.h"

#include "SrdoObjects.h"
#include "SrdoRecord.h"

namespace {

EntryMeaning DirectionMeaning(std::int64_t value) {
    switch (value) {
    case Srdo::kNotUsed:
        return {MeaningKind::NotUsed};
    case Srdo::kTransmit:
        return {MeaningKind::Transmit};
    case Srdo::kReceive:
        return {MeaningKind::Receive};
    default:
        return {MeaningKind::Number, value};
    }
}

EntryMeaning CommunicationMeaning(std::uint8_t sub, std::int64_t value) {
    switch (sub) {
    case SubIndex::kSrdoDirection:
        return DirectionMeaning(value);
    case SubIndex::kSrdoRefreshTime:
    case SubIndex::kSrdoValidationTime:
        return {MeaningKind::Milliseconds, value};
    // The value is not passed on here: the kind is None and `number` stays 0.
    case SubIndex::kSrdoCobId1:
    case SubIndex::kSrdoCobId2:
        return {};
    default:
        return {MeaningKind::Number, value};
    }
}

/// A mapping entry holds the mapped entry's index in its upper 16 bits, its sub-index in the next
/// 8 and the bit length in the lowest 8.
EntryMeaning MappingMeaning(std::uint8_t sub, std::int64_t value) {
    // Tested before the zero check, since a 0 at this sub-index is a plain number and not an empty
    // mapping.
    if (sub == SubIndex::kHighest) {
        return {MeaningKind::Number, value};
    }
    if (value == 0) {
        return {MeaningKind::NoEntry};
    }
    const auto entry = static_cast<std::uint32_t>(value);
    // For 0x62000108 the index is 0x6200 and the sub-index 0x01; the narrowing casts cut off the
    // bits above each part.
    return {MeaningKind::MappedEntry,
            MappedBitLength(entry),
            {static_cast<std::uint16_t>(entry >> 16), static_cast<std::uint8_t>(entry >> 8)}};
}

} // namespace

EntryMeaning MeaningOf(const ObjectEntry& entry, std::int64_t value) {
    if (Srdo::IsCommunicationObject(entry.index)) {
        return CommunicationMeaning(entry.sub, value);
    }
    if (Srdo::IsMappingObject(entry.index)) {
        return MappingMeaning(entry.sub, value);
    }
    return {MeaningKind::Number, value};
}
