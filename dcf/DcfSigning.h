#pragma once

#include "DcfCheck.h"
#include "DcfRewrite.h"

#include <optional>
#include <string>
#include <vector>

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
    std::string text;
    std::vector<DcfChange> changes;
    /// Why it was refused.
    std::string message;
};

/// Stores the computed signature of every tab whose parameters the file holds, as "0x" and four
/// upper-case hexadecimal digits, and changes nothing else. Refused when a tab is refused or
/// incomplete, or when the file has no entry for the signature of a tab it configures.
DcfSigning SignDcf(const DcfDocument& document, const std::array<DcfSignatureCheck, 4>& checks,
                   std::optional<int> nodeId);

/// The entry writes that store each computed signature of the checks.
std::vector<DcfEntryWrite> SignatureWrites(const std::array<DcfSignatureCheck, 4>& checks);
