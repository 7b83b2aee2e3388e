#pragma once

#include "DcfCheck.h"
#include "DcfProfile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The writes that take a CANopen Safety device from any configuration to a file's, in the order
// such a device accepts them. A device refuses a mapping write while its SRDO's direction or
// mapping count is not 0, sets 13FEh back to 0 on every write to 1301h-13FFh and takes none of
// these writes in OPERATIONAL. So, in PRE-OPERATIONAL, each SRDO in use is switched off, its
// mapping cleared, written and counted, its parameters written, switched on and signed; then the
// device's own safety parameters and their signatures; and last 13FEh = A5h. The record, the
// window, the command line and a concise DCF all show this one plan.

/// Why a write stands where it does.
enum class WriteStep {
    SrdoOff,            ///< direction 0: the SRDO's mapping can be written
    MappingCleared,     ///< mapping count 0: its entries can be written
    MappingEntry,       ///< one entry of the mapping
    MappingCount,       ///< the mapping's count: the entries are in use
    SrdoParameter,      ///< refresh time, SRVT, a COB-ID
    SrdoOn,             ///< the direction, last of the SRDO's parameters
    SrdoNotUsed,        ///< direction 0 of an SRDO the file leaves unused
    SrdoSignature,      ///< the SRDO's signature, over what was just written
    SafetyParameter,    ///< a safety parameter of the device's own
    SafetySignature,    ///< the signature over the device's own safety parameters
    ConfigurationValid, ///< 13FEh = A5h: the device checks the signatures and uses its SRDOs
    OtherParameter,     ///< one of the file's other values, written before the safety part
};

/// "u8", "u16", "u32": the unsigned type of a write of that many bytes, as CANopen names them in
/// short.
std::string SizeName(std::size_t size);

/// "srdo-off", "mapping-cleared", ... as the command line writes it.
std::string_view WriteStepName(WriteStep step);

struct PlannedWrite {
    ObjectEntry entry;
    /// Bytes the device keeps the entry in: 1, 2 or 4.
    std::size_t size = 0;
    std::uint32_t value = 0;
    WriteStep step = WriteStep::SafetyParameter;
    /// The signature the write belongs to ("srdo1", "position"); empty for 13FEh.
    std::string signature;
    /// The parameter's name on the command line ("refresh-time"), where the write is one.
    std::string_view parameter;

    friend bool operator==(const PlannedWrite&, const PlannedWrite&) = default;
};

/// Why the write stands where it does, in the language: "SRDO 1 off: its mapping can be
/// written".
std::string WriteWhy(const PlannedWrite& write, Language language);

/// The plan for the checks a profile made of a file. Only a file whose every signature it
/// configures checks right has one: call it with such checks alone.
std::vector<PlannedWrite> PlanWrites(std::span<const DcfSignatureCheck> checks,
                                     const DcfProfile& profile);

/// A file's plan, or why it has none.
struct DcfFilePlan {
    std::vector<DcfSignatureCheck> checks;
    /// Empty where there is no plan.
    std::vector<PlannedWrite> writes;
    /// Why there is none: a signature that is not right, or none the file configures.
    std::string refusal;
};

/// Why the checks give no plan: a signature that is not right, or none configured; empty where
/// they give one.
std::string PlanRefusal(std::span<const DcfSignatureCheck> checks, Language language);

/// Checks the file by the profile and plans its writes where every signature it configures is
/// right and it configures one at least.
DcfFilePlan PlanFile(const DcfDocument& document, const DcfProfile& profile,
                     std::optional<int> nodeId, Language language);
