#pragma once

#include "CheckOutput.h"
#include "dcf/DcfProfile.h"

#include <filesystem>
#include <iosfwd>
#include <optional>

// The commands that take a right configuration file to a device: the write plan, which an
// engineer types into a master tool, and the concise DCF, which a master downloads.

struct PlanCommand {
    std::filesystem::path file;
    /// The profile given; nullptr: the one the file shows evidence of, as network chooses it.
    const DcfProfile* profile = nullptr;
    /// Replaces the file's own node-ID in $NODEID formulas.
    std::optional<int> nodeId;
    CheckFormat format = CheckFormat::Text;
};

/// kvx-crc-cli plan: the writes, in the order a device accepts them, each with why it stands
/// there. 0 with a plan; 1 and the reason on stderr for a file that does not check right; 2 when
/// the file cannot be read or is no configuration file.
int RunPlan(const PlanCommand& command, std::ostream& out, std::ostream& err);
