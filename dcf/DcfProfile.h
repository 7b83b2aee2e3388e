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

/// What shows that a file is one of a profile's devices.
enum class ProfileEvidence {
    Given,     ///< the user chose the profile
    Identity,  ///< [DeviceInfo] names the device's vendor and product
    Objects,   ///< the file keeps the device's own signatures and configures what they cover
    AnyDevice, ///< nothing more particular fits: the rules of every CANopen Safety device
};

/// "given", "identity", "objects", "any-device", as the command line writes it.
std::string_view EvidenceName(ProfileEvidence evidence);

struct DcfProfile {
    /// Its name on the command line: "kvx", "cia304".
    std::string_view name;
    /// What it reads, for the help: "the sensor's four signatures".
    std::string_view summary;
    /// The sections a reading for the profile must keep.
    const DcfInterest& (*interest)();
    /// The checks of the profile's signatures that the file configures, in the device's order.
    /// nodeId replaces the file's own NodeID for $NODEID formulas.
    std::vector<DcfSignatureCheck> (*check)(const DcfDocument& document, std::optional<int> nodeId,
                                            Language language);
    /// Every entry in which the profile may keep a signature.
    const std::vector<ObjectEntry>& (*signatureEntries)();
    /// What in the file shows it to be one of this profile's devices; nothing where nothing does.
    std::optional<ProfileEvidence> (*fits)(const DcfDocument& document);
    /// The mapping entries SRDO n has on such a device whatever a file says; empty where the file
    /// gives them.
    std::vector<std::uint32_t> (*fixedMapping)(int srdo);
    /// Whether a check says beside the signatures whether the device is told to use them (13FEh).
    bool reportsConfigurationValid;
    /// Whether the check refuses an SRDO whose second COB-ID is not the first plus one: the
    /// profile's devices do not take it.
    bool refusesUnpairedCobIds;
    /// The profile to suggest for a file whose SRDOs have another device's fixed entries; empty
    /// where this profile judges any device's SRDOs itself.
    std::string_view profileForOtherDevices;
};

extern const std::array<DcfProfile, 2> DcfProfiles;

/// The sensor's own profile, which a file is checked by unless another is chosen.
const DcfProfile& SensorProfile();

/// A profile, and why a file is read by it.
struct ProfileChoice {
    const DcfProfile* profile;
    ProfileEvidence evidence;
};

/// The first profile of DcfProfiles that the file shows evidence of being for: the sensor's where
/// it names the sensor or keeps the sensor's own signatures, any device's SRDOs otherwise.
ProfileChoice FittingProfile(const DcfDocument& document);

/// The sections a reading keeps for every profile: to choose a file's profile and check by it.
const DcfInterest& EveryProfileInterest();

/// The profile with the name, or nullptr.
const DcfProfile* FindDcfProfile(std::string_view name);

/// The profiles' names for a message: "kvx or cia304".
std::string DcfProfileNames();
