#pragma once

#include "DcfCheck.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A device profile: which signatures of a configuration file are checked and signed, and by which
// rules. The sensor's four signatures follow its own rules; the SRDOs of any CANopen Safety device
// follow the rules every such device follows. Each profile is one row of DcfProfiles, and the
// check, the signing, the command line and the window read it from there.

struct DcfProfile {
    /// Its name on the command line: "kvx", "cia304".
    std::string_view name;
    /// The sections a reading for the profile must keep.
    const DcfInterest& (*interest)();
    /// The checks of the profile's signatures that the file configures, in the device's order.
    /// nodeId replaces the file's own NodeID for $NODEID formulas.
    std::vector<DcfSignatureCheck> (*check)(const DcfDocument& document, std::optional<int> nodeId,
                                            Language language);
    /// Every entry in which the profile may keep a signature.
    const std::vector<ObjectEntry>& (*signatureEntries)();
    /// Whether the file has the objects that only this profile's devices have.
    bool (*fits)(const DcfDocument& document);
    /// The mapping entries SRDO n has on such a device whatever a file says; empty where the file
    /// gives them.
    std::vector<std::uint32_t> (*fixedMapping)(int srdo);
    /// Whether a check says beside the signatures whether the device is told to use them (13FEh).
    bool reportsConfigurationValid;
    /// The profile to suggest for a file whose SRDOs have another device's fixed entries; empty
    /// where this profile judges any device's SRDOs itself.
    std::string_view profileForOtherDevices;
};

extern const std::array<DcfProfile, 2> DcfProfiles;

/// The sensor's own profile, which a file is checked by unless another is chosen.
const DcfProfile& SensorProfile();

/// The profile with the name, or nullptr.
const DcfProfile* FindDcfProfile(std::string_view name);

/// The profiles' names for a message: "kvx or cia304".
std::string DcfProfileNames();
