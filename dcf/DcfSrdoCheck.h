#pragma once

#include "DcfCheck.h"
#include "signature/SrdoObjects.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The SRDOs of any CANopen Safety device, checked by the rules every such device follows rather
// than by the sensor's: up to 64 of them, each with as many mapping entries as the file gives.

/// The sections this check reads: every SRDO's objects, 13FEh and 13FFh, and the sections that
/// say what the file is and which node it configures.
const DcfInterest& SrdoInterest();

/// Places in an SRDO check's values: the communication parameters in record order, the mapping
/// count, then the mapping entries.
namespace SrdoCheckPlace {
inline constexpr std::size_t kDirectionAt = SrdoParameterPlace(SubIndex::kSrdoDirection);
inline constexpr std::size_t kTimeAt = SrdoParameterPlace(SubIndex::kSrdoRefreshTime);
inline constexpr std::size_t kSrvtAt = SrdoParameterPlace(SubIndex::kSrdoValidationTime);
inline constexpr std::size_t kCobId1At = SrdoParameterPlace(SubIndex::kSrdoCobId1);
inline constexpr std::size_t kCobId2At = SrdoParameterPlace(SubIndex::kSrdoCobId2);
inline constexpr std::size_t kMappingCountAt = SrdoCommunicationParameters.size();
} // namespace SrdoCheckPlace

/// Every SRDO the file configures (gives a value of one of its communication parameters or its
/// mapping count), in number order, named "srdo1" to "srdo64". nodeId replaces the file's own
/// NodeID for $NODEID formulas.
std::vector<DcfSignatureCheck> CheckSrdos(const DcfDocument& document,
                                          std::optional<int> nodeId = std::nullopt,
                                          Language language = kEnglish);

/// One value of an SRDO check, with the parameter's name and the entry the file gives it in.
struct SrdoCheckValue {
    std::string_view name;
    ObjectEntry entry;
    std::optional<std::int64_t> value;
    /// Bytes the device keeps it in.
    std::size_t width;
};

/// The values of a check that CheckSrdos made, in its order: the communication parameters, the
/// mapping count and the mapping entries.
std::vector<SrdoCheckValue> SrdoCheckValues(const DcfSignatureCheck& check);

/// 13FEh, configuration valid, as the file gives it.
struct DcfConfigurationValid {
    /// Where the file gives a number.
    std::optional<std::int64_t> value;

    /// A device uses its SRDOs, and checks their signatures, only once it holds this.
    bool Valid() const;
};

DcfConfigurationValid ConfigurationValidOf(const DcfDocument& document,
                                           std::optional<int> nodeId = std::nullopt);
