#include "DcfProfile.h"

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

} // namespace

const std::array<DcfProfile, 2> DcfProfiles{{
    {"kvx", SignatureInterest, CheckSensor, SensorSignatures, false, "cia304"},
    {"cia304", SrdoInterest, CheckSrdos, SrdoSignatures, true, ""},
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
