#pragma once

#include "FieldRule.h"
#include "ObjectDictionary.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The safety-relevant data objects of CANopen Safety (CiA 304). An SRDO carries safety data twice,
// as it is and inverted, in two CAN messages. Each of up to 64 SRDOs has a communication object
// (direction, refresh time, validation time, the two COB-IDs) and a mapping object (the entries it
// carries); 13FFh keeps the signature of each SRDO's configuration and 13FEh says whether the
// configuration is complete. This is the one description of those objects and of the record an
// SRDO's signature is computed over.

namespace ObjectIndex {
/// SRDO 1's communication parameters; SRDO n's are at 1300h + n.
inline constexpr std::uint16_t kSrdo1Communication = 0x1301;
/// SRDO 1's mapping parameters; SRDO n's are at 1380h + n.
inline constexpr std::uint16_t kSrdo1Mapping = 0x1381;
/// Configuration valid: Srdo::kConfigurationValid once the SRDOs' parameters are all set.
inline constexpr std::uint16_t kSrdoConfigurationValid = 0x13FE;
/// Safety configuration signatures of the SRDOs, sub-index n for SRDO n.
inline constexpr std::uint16_t kSrdoSignatures = 0x13FF;
} // namespace ObjectIndex

namespace SubIndex {
inline constexpr std::uint8_t kSrdoDirection = 1;
inline constexpr std::uint8_t kSrdoRefreshTime = 2;
inline constexpr std::uint8_t kSrdoValidationTime = 3;
inline constexpr std::uint8_t kSrdoTransmissionType = 4;
inline constexpr std::uint8_t kSrdoCobId1 = 5;
inline constexpr std::uint8_t kSrdoCobId2 = 6;
inline constexpr std::uint8_t kFirstMapping = 1;
} // namespace SubIndex

namespace Srdo {
/// SRDOs are numbered 1 to 64.
inline constexpr int kFirst = 1;
inline constexpr int kLast = 64;
inline constexpr std::int64_t kMappingEntriesMax = 64;
/// The most data one SRDO message carries, in bits: the eight bytes of a CAN frame.
inline constexpr std::uint32_t kDataBitsMax = 64;
/// The one transmission type an SRDO has (communication sub-index 4).
inline constexpr std::int64_t kTransmissionType = 254;
/// What 13FEh holds once the configuration is complete; only then does a device use its SRDOs.
inline constexpr std::int64_t kConfigurationValid = 0xA5;
/// The direction of an SRDO that the device does not use, of one it sends, of one it receives.
inline constexpr std::int64_t kNotUsed = 0;
inline constexpr std::int64_t kTransmit = 1;
inline constexpr std::int64_t kReceive = 2;

inline constexpr AcceptedValues kDirectionValues{Acceptance::Range, kNotUsed, kReceive};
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
constexpr bool IsCommunicationObject(std::uint16_t index) {
    return index >= CommunicationObject(kFirst) && index <= CommunicationObject(kLast);
}
constexpr bool IsMappingObject(std::uint16_t index) {
    return index >= MappingObject(kFirst) && index <= MappingObject(kLast);
}
/// The SRDO whose mapping object the index is.
constexpr int OfMappingObject(std::uint16_t index) {
    return index - ObjectIndex::kSrdo1Mapping + kFirst;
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
/// COB-ID 1 and COB-ID 2. The transmission type (sub-index 4) is fixed and not in the record.
inline constexpr std::array<SrdoParameter, 5> SrdoCommunicationParameters{{
    {"direction", SubIndex::kSrdoDirection, 1, Srdo::kDirectionValues},
    {"refresh-time", SubIndex::kSrdoRefreshTime, 2, Srdo::kRefreshTimeValues},
    {"srvt", SubIndex::kSrdoValidationTime, 1, Srdo::kValidationTimeValues},
    {"cob-id1", SubIndex::kSrdoCobId1, 4, Srdo::kCobId1Values},
    {"cob-id2", SubIndex::kSrdoCobId2, 4, Srdo::kCobId2Values},
}};

/// The mapping object's sub-index 0, the number of its entries.
inline constexpr SrdoParameter SrdoMappingCount{"mapping-count", SubIndex::kHighest, 1,
                                                Srdo::kMappingCountValues};
/// A mapping entry, at the sub-index of its place: the index, sub-index and bit length of a
/// mapped entry. In the record each follows a byte with its sub-index.
inline constexpr SrdoParameter SrdoMappingEntry{"mapping", SubIndex::kFirstMapping, 4,
                                                Srdo::kMappingEntryValues};
inline constexpr std::size_t kSrdoMappingSubIndexWidth = 1;

/// Where the communication parameter of the sub-index stands in SrdoCommunicationParameters.
constexpr std::size_t SrdoParameterPlace(std::uint8_t sub) {
    std::size_t place = 0;
    while (place < SrdoCommunicationParameters.size() &&
           SrdoCommunicationParameters[place].sub != sub) {
        ++place;
    }
    return place;
}

/// The record offset of the communication parameter at the place; at the end of them, of the
/// mapping count.
constexpr std::size_t SrdoParameterOffset(std::size_t place) {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < place; ++i) {
        offset += SrdoCommunicationParameters[i].width;
    }
    return offset;
}

/// The record offset of the mapping count, and the record's length with that many mapping entries.
inline constexpr std::size_t kSrdoMappingCountOffset =
    SrdoParameterOffset(SrdoCommunicationParameters.size());
constexpr std::size_t SrdoRecordLength(std::size_t mappingEntries) {
    return kSrdoMappingCountOffset + SrdoMappingCount.width +
           mappingEntries * (kSrdoMappingSubIndexWidth + SrdoMappingEntry.width);
}
