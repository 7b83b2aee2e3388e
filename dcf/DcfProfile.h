#pragma once

#include "DcfCheck.h"

#include <optional>
#include <string_view>
#include <vector>

/// Which signatures of a file are checked and signed: the sensor's four, by its own rules, or the
/// SRDOs of any CANopen Safety device, by the rules every such device follows.
enum class DcfProfile {
    Kvx,
    Cia304,
};

/// "kvx" or "cia304".
std::string_view DcfProfileName(DcfProfile profile);
std::optional<DcfProfile> FindDcfProfile(std::string_view name);

/// The sections a reading for the profile must keep.
const DcfInterest& InterestOf(DcfProfile profile);

/// The checks of the profile's signatures: the sensor's four in the order of SignatureLayouts,
/// or every SRDO the file configures.
std::vector<DcfSignatureCheck> CheckProfile(const DcfDocument& document, DcfProfile profile,
                                            std::optional<int> nodeId = std::nullopt,
                                            Language language = kEnglish);
