#pragma once

// What a CANopen master downloads besides the safety part: every other value the file gives an
// entry it may write, so that a concise DCF configures the whole node. A PDO takes its mapping only
// while it is not valid and its mapping count is 0, so each PDO's writes follow that order.

#include "DcfDocument.h"
#include "DcfWritePlan.h"
#include "i18n/Messages.h"
#include "signature/ObjectDictionary.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

/// The file's other values a master downloads, or why they cannot all be written.
struct DcfOtherWrites {
    /// Each with WriteStep::OtherParameter; empty where there is a refusal.
    std::vector<PlannedWrite> writes;
    /// Empty when every value can be written.
    std::string refusal;
};

/// Every object's sections, and the named ones that choosing a profile and checking by it need.
const DcfInterest& EveryObjectInterest();

/// Every entry the document gives a ParameterValue (its own, or a compact array's "Value" entry)
/// that a master downloads: AccessType rw, wo, rww or rwr, no ObjFlags bit that refuses the write,
/// and no command (store, restore) or domain (concise DCFs, program data). The SRDOs' objects
/// (1301h-13FFh) and those that excluded names (the write plan's) are left out. In index order,
/// except that each PDO is written as a device takes it: its COB-ID with the not-valid bit, its
/// other communication parameters, its mapping count 0, the mapping entries, the mapping count, and
/// last the COB-ID as the file gives it. nodeId replaces the file's NodeID in $NODEID formulas.
DcfOtherWrites OtherParameterWrites(const DcfDocument& document,
                                    std::span<const ObjectEntry> excluded,
                                    std::optional<int> nodeId, Language language);
