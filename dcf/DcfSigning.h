#pragma once

#include "DcfCheck.h"
#include "DcfProfile.h"
#include "DcfRewrite.h"

#include <optional>
#include <string>
#include <vector>

// Signing a configuration file: every computed signature stored in its entry, or why none may be.
// kvx-crc-cli sign and the window call SignDcf.

struct DcfSigning {
    enum class Outcome {
        Signed,
        /// Every signature the file holds is right: nothing to write.
        AlreadyCorrect,
        /// A signature cannot be computed, or has no entry to go to: nothing may be written.
        Refused,
    };
    Outcome outcome = Outcome::Refused;
    /// The signed file, when Signed.
    DcfEditedText text;
    std::vector<DcfChange> changes;
    /// Why it was refused.
    std::string message;
    /// AlreadyCorrect because the file configures none of the profile's signatures.
    bool nothingToSign = false;
};

/// Stores the computed signature of every signature of the profile that the file configures, as
/// "0x" and four upper-case hexadecimal digits, and changes nothing else. Refused when one of
/// them is refused or incomplete, or when the file has no entry for it, or one that cannot be
/// written.
DcfSigning SignDcf(const DcfDocument& document, std::optional<int> nodeId,
                   Language language = kEnglish, const DcfProfile& profile = SensorProfile());
