#include "DcfProfile.h"

#include "DcfSrdoCheck.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<DcfProfile, std::string_view>, 2> kProfileNames{{
    {DcfProfile::Kvx, "kvx"},
    {DcfProfile::Cia304, "cia304"},
}};

} // namespace

std::string_view DcfProfileName(DcfProfile profile) {
    for (const auto& [known, name] : kProfileNames) {
        if (known == profile) {
            return name;
        }
    }
    return {};
}

std::optional<DcfProfile> FindDcfProfile(std::string_view name) {
    for (const auto& [profile, known] : kProfileNames) {
        if (known == name) {
            return profile;
        }
    }
    return std::nullopt;
}

const DcfInterest& InterestOf(DcfProfile profile) {
    return profile == DcfProfile::Cia304 ? SrdoInterest() : SignatureInterest();
}

std::vector<DcfSignatureCheck> CheckProfile(const DcfDocument& document, DcfProfile profile,
                                            std::optional<int> nodeId, Language language) {
    if (profile == DcfProfile::Cia304) {
        return CheckSrdos(document, nodeId, language);
    }
    const DcfChecks checks = CheckDcf(document, nodeId, language);
    return {checks.begin(), checks.end()};
}
