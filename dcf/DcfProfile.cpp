/*
 * Holds the table of device profiles and picks the one a file is read by. Each row joins data with
 * functions that check signatures, list their entries, look for evidence in a file and give fixed
 * mappings, so callers need not know which device they handle. FittingProfile asks the rows in
 * table order and takes the first that finds evidence, which makes the order of the rows part of
 * the logic. The lists and merged interests are built on first use and then shared by reference.
 */
#include "DcfProfile.h"

#include "DcfDeviceFacts.h"
#include "DcfInteger.h"
#include "DcfKeys.h"
#include "DcfParameterCheck.h"
#include "DcfSrdoCheck.h"

#include <algorithm>

namespace {

std::vector<DcfSignatureCheck> CheckSensor(const DcfDocument& document, std::optional<int> nodeId,
                                           Language language) {
    const DcfChecks checks = CheckDcf(document, nodeId, language);
    return {checks.begin(), checks.end()};
}

// Built once from the layouts' stored entries; the reference stays valid because the list is
// static.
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
        // Both ends are included, so every SRDO number has its signature entry in the list,
        // whether or not a file configures it.
        for (int srdo = Srdo::kFirst; srdo <= Srdo::kLast; ++srdo) {
            stored.push_back(Srdo::SignatureEntry(srdo));
        }
        return stored;
    }();
    return entries;
}

/// Whether the device's facts give the number as the key's value.
bool Gives(std::span<const DcfFact> device, std::string_view key, std::int64_t number) {
    const std::optional<std::string_view> text = FactValue(device, key);
    if (!text) {
        return false;
    }
    // Compared as numbers, so the notation does not matter. No node-ID is passed, and a text that
    // cannot be read without one counts as no match.
    const DcfInteger value = ParseDcfInteger(*text, std::nullopt);
    return value.error == DcfIntegerError::None && value.value == number;
}

bool NamesSensor(const DcfDocument& document) {
    const std::vector<DcfFact> device = ReadDeviceFacts(document).device;
    // Both numbers must match; the vendor alone would also fit its other products.
    return Gives(device, kVendorNumberKey, SensorIdentity::kVendorId) &&
           Gives(device, kProductNumberKey, SensorIdentity::kProductCode);
}

bool IsSrdoLayout(const SignatureLayout& layout) {
    return layout.stored.index == ObjectIndex::kSrdoSignatures;
}

/// The sensor's own signatures (61FFh) kept beside the safety objects they cover. Either alone is
/// no evidence: other device profiles use 6100h to 6102h for objects of their own.
bool KeepsSensorSignatures(const DcfDocument& document) {
    const auto stores = [&](const SignatureLayout& layout) {
        // SRDO layouts are left out of both tests, since any CANopen Safety device may have those
        // objects and they say nothing about the sensor.
        return !IsSrdoLayout(layout) && StoresOwnValue(document, layout.stored);
    };
    const auto configures = [&](const SignatureLayout& layout) {
        return !IsSrdoLayout(layout) && ConfiguresLayout(document, layout);
    };
    // The two searches are independent: the signature kept and the objects configured may belong
    // to different layouts.
    return std::ranges::any_of(SignatureLayouts, stores) &&
           std::ranges::any_of(SignatureLayouts, configures);
}

std::optional<ProfileEvidence> SensorEvidence(const DcfDocument& document) {
    // The identity is asked first, so a file that meets both tests reports the stronger evidence.
    if (NamesSensor(document)) {
        return ProfileEvidence::Identity;
    }
    if (KeepsSensorSignatures(document)) {
        return ProfileEvidence::Objects;
    }
    return std::nullopt;
}

std::optional<ProfileEvidence> AnyDevice(const DcfDocument&) {
    return ProfileEvidence::AnyDevice;
}

/// The mapping entries the sensor's record fixes for SRDO n, in sub-index order.
std::vector<std::uint32_t> SensorMapping(int srdo) {
    std::vector<std::uint32_t> mapping;
    for (const SignatureLayout& layout : SignatureLayouts) {
        for (const RecordConstant& constant : layout.constants) {
            // Keeps the constants that mirror this SRDO's mapping object from the first mapping
            // entry on, which skips lower sub-indices such as the count. Nothing is sorted: the
            // order is that of the layouts' constants.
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

// The sensor's row must stay first, as SensorProfile takes the front, and the row for any device
// last, as it fits every file and would hide rows after it. The two flags in each row are
// reportsConfigurationValid and refusesUnpairedCobIds, in that order.
const std::array<DcfProfile, 2> DcfProfiles{{
    {"kvx", "the sensor's four signatures (the default of check and sign)", SignatureInterest,
     CheckSensor, SensorSignatures, SensorEvidence, SensorMapping, false, false, "cia304"},
    {"cia304", "the SRDOs of any CANopen Safety (CiA 304) device", SrdoInterest, CheckSrdos,
     SrdoSignatures, AnyDevice, NoFixedMapping, true, true, ""},
}};

std::string_view EvidenceName(ProfileEvidence evidence) {
    switch (evidence) {
    case ProfileEvidence::Given:
        return "given";
    case ProfileEvidence::Identity:
        return "identity";
    case ProfileEvidence::Objects:
        return "objects";
    case ProfileEvidence::AnyDevice:
        break;
    }
    return "any-device";
}

const DcfInterest& EveryProfileInterest() {
    static const DcfInterest interest = [] {
        DcfInterest kept;
        for (const DcfProfile& profile : DcfProfiles) {
            // The union of what the profiles need: object flags are combined bit by bit, and a
            // name that several profiles ask for is kept once.
            kept.objects |= profile.interest().objects;
            for (const std::string_view name : profile.interest().names) {
                if (std::ranges::find(kept.names, name) == kept.names.end()) {
                    kept.names.push_back(name);
                }
            }
        }
        return kept;
    }();
    return interest;
}

ProfileChoice FittingProfile(const DcfDocument& document) {
    for (const DcfProfile& profile : DcfProfiles) {
        if (const std::optional<ProfileEvidence> evidence = profile.fits(document)) {
            return {&profile, *evidence};
        }
    }
    // Reached only if no row finds evidence, which the last row's AnyDevice rules out at present.
    return {&DcfProfiles.back(), ProfileEvidence::AnyDevice};
}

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
        // The last row is known by its address, not its name. Three rows a, b and c would give "a,
        // b or c".
        names += (names.empty()                     ? ""
                  : &profile == &DcfProfiles.back() ? " or "
                                                    : ", ") +
                 std::string(profile.name);
    }
    return names;
}
