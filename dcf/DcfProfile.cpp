#include "DcfProfile.h"

#include "DcfParameterCheck.h"
#include "DcfSrdoCheck.h"

#include <algorithm>

namespace {

std::vector<DcfSignatureCheck> CheckSensor(const DcfDocument& document, std::optional<int> nodeId,
                                           Language language) {
    const DcfChecks checks = CheckDcf(document, nodeId, language);
    return {checks.begin(), checks.end()};
}

const std::vector<ObjectEntry>& SensorSignatures() {
    static const auto entries = [] {
        std::vector<ObjectEntry> stored;
        for (const SignatureLayout& layout : SignatureLayouts) {
            stored.push_back(layout.stored);
        }
        return stored;
    }();
    return entries;
}

const std::vector<ObjectEntry>& SrdoSignatures() {
    static const auto entries = [] {
        std::vector<ObjectEntry> stored;
        for (int srdo = Srdo::kFirst; srdo <= Srdo::kLast; ++srdo) {
            stored.push_back(Srdo::SignatureEntry(srdo));
        }
        return stored;
    }();
    return entries;
}

/// The sensor's own objects: its position or speed configuration, or their signatures.
bool HasSensorObjects(const DcfDocument& document) {
    return std::ranges::any_of(SignatureLayouts, [&](const SignatureLayout& layout) {
        return layout.stored.index != ObjectIndex::kSrdoSignatures &&
               (ConfiguresLayout(document, layout) || StoresOwnValue(document, layout.stored));
    });
}

bool AnyDevice(const DcfDocument&) {
    return true;
}

/// The mapping entries the sensor's record fixes for SRDO n, in sub-index order.
std::vector<std::uint32_t> SensorMapping(int srdo) {
    std::vector<std::uint32_t> mapping;
    for (const SignatureLayout& layout : SignatureLayouts) {
        for (const RecordConstant& constant : layout.constants) {
            if (constant.mirrors && constant.mirrors->index == Srdo::MappingObject(srdo) &&
                constant.mirrors->sub >= SrdoMappingEntry.sub) {
                mapping.push_back(constant.value);
            }
        }
    }
    return mapping;
}

std::vector<std::uint32_t> NoFixedMapping(int) {
    return {};
}

} // namespace

const std::array<DcfProfile, 2> DcfProfiles{{
    {"kvx", SignatureInterest, CheckSensor, SensorSignatures, HasSensorObjects, SensorMapping,
     false, "cia304"},
    {"cia304", SrdoInterest, CheckSrdos, SrdoSignatures, AnyDevice, NoFixedMapping, true, ""},
}};

const DcfProfile& SensorProfile() {
    return DcfProfiles.front();
}

const DcfProfile* FindDcfProfile(std::string_view name) {
    const auto* found = std::ranges::find(DcfProfiles, name, &DcfProfile::name);
    return found == DcfProfiles.end() ? nullptr : found;
}

std::string DcfProfileNames() {
    std::string names;
    for (const DcfProfile& profile : DcfProfiles) {
        names += (names.empty()                     ? ""
                  : &profile == &DcfProfiles.back() ? " or "
                                                    : ", ") +
                 std::string(profile.name);
    }
    return names;
}
