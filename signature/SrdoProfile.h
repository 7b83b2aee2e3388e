#pragma once

#include "FieldRule.h"
#include "ObjectDictionary.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The SRDOs of any CANopen Safety device: where each keeps its parameters and its signature, the
// values the parameters may take, and the record the signature is computed over. The sensor's two
// SRDOs are two of them, with a fixed mapping of two entries.

namespace Srdo {
/// SRDOs are numbered 1 to 64: communication 1301h to 1340h, mapping 1381h to 13C0h, signature
/// 13FFh sub-index n.
inline constexpr int kFirst = 1;
inline constexpr int kLast = 64;
inline constexpr std::int64_t kMappingEntriesMax = 64;
/// The most data one SRDO message carries, in bits: the eight bytes of a CAN frame.
inline constexpr std::uint32_t kDataBitsMax = 64;
/// The one transmission type an SRDO has (communication sub-index 4).
inline constexpr std::int64_t kTransmissionType = 254;
/// What 13FEh holds once the configuration is complete; only then does a device use its SRDOs.
inline constexpr std::int64_t kConfigurationValid = 0xA5;
/// The direction of an SRDO that the device does not use.
inline constexpr std::int64_t kNotUsed = 0;

inline constexpr AcceptedValues kDirectionValues{Acceptance::Range, 0, 2};
inline constexpr AcceptedValues kRefreshTimeValues{Acceptance::Range, 1, 0xFFFF};
inline constexpr AcceptedValues kValidationTimeValues{Acceptance::Range, 1, 0xFF};
/// COB-IDs of the SRDO range: the normal message's odd, the inverted one's the next even.
inline constexpr AcceptedValues kCobId1Values{Acceptance::RangeOdd, 0x101, 0x17F};
inline constexpr AcceptedValues kCobId2Values{Acceptance::RangeEven, 0x102, 0x180};
/// Mapping entries come in pairs: the data, then its inverted copy.
inline constexpr AcceptedValues kMappingCountValues{Acceptance::RangeEven, 0, kMappingEntriesMax};
inline constexpr AcceptedValues kMappingEntryValues{Acceptance::Any, 0, 0};

constexpr std::uint16_t CommunicationObject(int srdo) {
    return static_cast<std::uint16_t>(ObjectIndex::kSrdo1Communication + (srdo - kFirst));
}
constexpr std::uint16_t MappingObject(int srdo) {
    return static_cast<std::uint16_t>(ObjectIndex::kSrdo1Mapping + (srdo - kFirst));
}
constexpr ObjectEntry SignatureEntry(int srdo) {
    return {ObjectIndex::kSrdoSignatures, static_cast<std::uint8_t>(srdo)};
}
inline constexpr ObjectEntry kConfigurationValidEntry{ObjectIndex::kSrdoConfigurationValid,
                                                      SubIndex::kHighest};

/// The inverted message's COB-ID is the one after the normal message's.
constexpr bool CobIdsPaired(std::int64_t normal, std::int64_t inverted) {
    return inverted == normal + 1;
}
} // namespace Srdo

/// One parameter of an SRDO's record.
struct SrdoParameter {
    /// The parameter's name in messages ("cob-id1").
    std::string_view name;
    /// Its sub-index in the communication or mapping object.
    std::uint8_t sub;
    /// Bytes in the record.
    std::size_t width;
    AcceptedValues accepted;
};

/// The communication object's parameters in record order: direction, refresh time (SCT), SRVT,
/// COB-ID 1 and COB-ID 2.
inline constexpr std::array<SrdoParameter, 5> SrdoCommunicationParameters{{
    {"direction", SubIndex::kSrdoDirection, 1, Srdo::kDirectionValues},
    {"refresh-time", SubIndex::kSrdoRefreshTime, 2, Srdo::kRefreshTimeValues},
    {"srvt", SubIndex::kSrdoValidationTime, 1, Srdo::kValidationTimeValues},
    {"cob-id1", SubIndex::kSrdoCobId1, 4, Srdo::kCobId1Values},
    {"cob-id2", SubIndex::kSrdoCobId2, 4, Srdo::kCobId2Values},
}};

/// Where the communication parameter of the sub-index stands in SrdoCommunicationParameters.
constexpr std::size_t SrdoParameterPlace(std::uint8_t sub) {
    std::size_t place = 0;
    while (place < SrdoCommunicationParameters.size() &&
           SrdoCommunicationParameters[place].sub != sub) {
        ++place;
    }
    return place;
}
/// The mapping object's sub-index 0, the number of its entries.
extern const SrdoParameter SrdoMappingCount;
/// A mapping entry, at the sub-index of its place: the index, sub-index and bit length of a
/// mapped entry.
extern const SrdoParameter SrdoMappingEntry;

/// The values of one SRDO's record.
struct SrdoValues {
    /// In the order of SrdoCommunicationParameters.
    std::array<std::uint32_t, 5> communication{};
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

/// Judges the mapping by the bit lengths in its entries' lowest byte.
SrdoMappingFault JudgeSrdoMapping(std::span<const std::uint32_t> mapping);
