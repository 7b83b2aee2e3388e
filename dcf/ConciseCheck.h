#pragma once

#include "ConciseDcf.h"
#include "DcfWritePlan.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Whether a concise DCF configures a file's safety configuration the way a CANopen Safety device
// takes it: every value the file's plan writes ends up in the device, in an order the device
// accepts (a mapping written only while its SRDO is off and, for its entries, while its count is
// 0), and 13FEh = A5h comes last, after every write to 1301h-13FFh, since each of those sets it
// back to 0. A device may start with any configuration, so an SRDO counts as in use until the
// writes switch it off.

struct ConciseJudgement {
    /// The first write a device refuses, by its place in the writes, and why.
    std::optional<std::size_t> refusedAt;
    std::string refusal;
    /// The plan's entries that end with another value, or are never written, or are written with
    /// another size: "13FFsub1: 0x4A1E, the plan 0x9C75".
    std::vector<std::string> differences;
    /// The last write is 13FEh = A5h.
    bool endsValid = false;

    bool Right() const { return !refusedAt && differences.empty() && endsValid; }
};

ConciseJudgement JudgeConciseDcf(std::span<const ConciseWrite> writes,
                                 std::span<const PlannedWrite> plan, Language language);

/// The plan's concise DCF, once it reads back as the plan's writes in an order a device accepts;
/// nothing where it does not.
std::optional<std::string> CheckedConciseDcf(std::span<const PlannedWrite> writes);
