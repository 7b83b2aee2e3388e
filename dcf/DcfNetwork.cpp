#include "DcfNetwork.h"

#include "DcfParameterCheck.h"
#include "DcfSrdoCheck.h"

#include <algorithm>

namespace {

/// The PDOs' communication objects (CiA 301): receive PDOs 1400h to 15FFh, transmit PDOs 1800h
/// to 19FFh; sub-index 1 is the COB-ID.
constexpr std::uint16_t kReceivePdosFirst = 0x1400;
constexpr std::uint16_t kReceivePdosLast = 0x15FF;
constexpr std::uint16_t kTransmitPdosFirst = 0x1800;
constexpr std::uint16_t kTransmitPdosLast = 0x19FF;
constexpr std::uint8_t kPdoCobIdSub = 1;
/// The emergency object's COB-ID, and the one it has where no file says: 80h + node-ID.
constexpr ObjectEntry kEmergencyCobId{0x1014, SubIndex::kHighest};
constexpr std::int64_t kEmergencyBase = 0x80;
/// Bits of a COB-ID entry: set where the object is not used; set for a 29-bit identifier.
constexpr std::int64_t kCobIdNotValid = 0x80000000;
constexpr std::int64_t kCobIdExtended = 0x20000000;
constexpr std::int64_t kCobId11Bits = 0x7FF;

using namespace SrdoCheckPlace;

int SrdoNumber(const DcfSignatureCheck& check) {
    return check.entry.sub;
}

/// The bits the SRDO carries: by the mapping the file gives, else by the one the device fixes.
std::optional<SrdoMappedBits> BitsOf(const DcfSignatureCheck& check, const DcfProfile& profile) {
    std::vector<std::uint32_t> mapping;
    for (std::size_t i = kMappingCountAt + 1; i < check.values.size(); ++i) {
        if (!check.values[i]) {
            return std::nullopt;
        }
        mapping.push_back(static_cast<std::uint32_t>(*check.values[i]));
    }
    if (!check.values[kMappingCountAt]) {
        mapping = profile.fixedMapping(SrdoNumber(check));
    }
    if (mapping.empty()) {
        return std::nullopt;
    }
    return MappedBits(mapping);
}

std::vector<NetworkSrdo> SrdosInUse(const DcfDocument& document, const DcfProfile& profile,
                                    std::optional<int> nodeId) {
    std::vector<NetworkSrdo> srdos;
    for (const DcfSignatureCheck& check : CheckSrdos(document, nodeId)) {
        const std::optional<std::int64_t> direction = check.values[kDirectionAt];
        if (direction != Srdo::kTransmit && direction != Srdo::kReceive) {
            continue;
        }
        srdos.push_back({SrdoNumber(check), *direction, check.values[kTimeAt],
                         check.values[kSrvtAt], check.values[kCobId1At], check.values[kCobId2At],
                         BitsOf(check, profile)});
    }
    return srdos;
}

/// The 11-bit identifier of a COB-ID entry in use; nothing for one not used or a 29-bit one,
/// which no SRDO's can equal.
std::optional<std::int64_t> CobIdInUse(std::int64_t value) {
    if ((value & (kCobIdNotValid | kCobIdExtended)) != 0) {
        return std::nullopt;
    }
    return value & kCobId11Bits;
}

void AddPdoCobIds(const DcfDocument& document, std::optional<int> nodeId, std::uint16_t first,
                  std::uint16_t last, std::vector<NetworkCobId>& cobIds) {
    for (std::uint32_t index = first; index <= last; ++index) {
        const ObjectEntry entry{static_cast<std::uint16_t>(index), kPdoCobIdSub};
        const DcfEntryReading reading = ReadDcfEntry(document, entry, nodeId, kEnglish);
        if (reading.outcome != DcfEntryReading::Outcome::Value) {
            continue;
        }
        if (const std::optional<std::int64_t> cobId = CobIdInUse(reading.value)) {
            cobIds.push_back({entry, *cobId});
        }
    }
}

std::vector<NetworkCobId> OtherCobIds(const DcfDocument& document, std::optional<int> nodeId) {
    std::vector<NetworkCobId> cobIds;
    AddPdoCobIds(document, nodeId, kReceivePdosFirst, kReceivePdosLast, cobIds);
    AddPdoCobIds(document, nodeId, kTransmitPdosFirst, kTransmitPdosLast, cobIds);
    const DcfEntryReading emergency = ReadDcfEntry(document, kEmergencyCobId, nodeId, kEnglish);
    if (emergency.outcome == DcfEntryReading::Outcome::Value) {
        if (const std::optional<std::int64_t> cobId = CobIdInUse(emergency.value)) {
            cobIds.push_back({kEmergencyCobId, *cobId, true});
        }
    } else if (emergency.outcome == DcfEntryReading::Outcome::Missing && nodeId) {
        cobIds.push_back({kEmergencyCobId, kEmergencyBase + *nodeId, true});
    }
    return cobIds;
}

} // namespace

std::vector<int> SrdoNumbers(const NetworkNode& node, std::int64_t direction) {
    std::vector<int> numbers;
    for (const NetworkSrdo& srdo : node.srdos) {
        if (srdo.direction == direction) {
            numbers.push_back(srdo.number);
        }
    }
    return numbers;
}

const DcfInterest& NetworkInterest() {
    static const DcfInterest interest = [] {
        DcfInterest kept;
        for (const DcfProfile& profile : DcfProfiles) {
            kept.objects |= profile.interest().objects;
            for (const std::string_view name : profile.interest().names) {
                if (std::ranges::find(kept.names, name) == kept.names.end()) {
                    kept.names.push_back(name);
                }
            }
        }
        for (std::uint32_t index = kReceivePdosFirst; index <= kReceivePdosLast; ++index) {
            kept.objects.set(index);
        }
        for (std::uint32_t index = kTransmitPdosFirst; index <= kTransmitPdosLast; ++index) {
            kept.objects.set(index);
        }
        kept.objects.set(kEmergencyCobId.index);
        return kept;
    }();
    return interest;
}

const DcfProfile& FittingProfile(const DcfDocument& document) {
    const auto* fitting = std::ranges::find_if(
        DcfProfiles, [&](const DcfProfile& profile) { return profile.fits(document); });
    return fitting == DcfProfiles.end() ? DcfProfiles.back() : *fitting;
}

NetworkNode ReadNetworkNode(std::string file, const DcfDocument& document,
                            const DcfProfile& profile, std::optional<int> nodeId,
                            Language language) {
    const std::optional<int> id = DcfNodeId(document, nodeId);
    return {std::move(file),
            &profile,
            id,
            id ? std::string() : WhyNoNodeId(document, language),
            profile.check(document, nodeId, language),
            SrdosInUse(document, profile, id),
            OtherCobIds(document, id)};
}
