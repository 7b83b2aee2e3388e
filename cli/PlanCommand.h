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
    /// concise: where the concise DCF goes; "-" for standard output.
    std::filesystem::path output;
    /// concise --check: the concise DCF judged against the file.
    std::filesystem::path concise;
    /// concise --all: the file's other values a master downloads go before the plan.
    bool all = false;
};

/// kvx-crc-cli plan: the writes, in the order a device accepts them, each with why it stands
/// there. 0 with a plan; 1 and the reason on stderr for a file that does not check right; 2 when
/// the file cannot be read or is no configuration file.
int RunPlan(const PlanCommand& command, std::ostream& out, std::ostream& err);

/// kvx-crc-cli concise FILE -o NODE.bin: the plan as a concise DCF, written as sign writes a file,
/// and only where it configures the file's safety configuration when read back. 0 written; 1 and
/// the reason for a file that does not check right; 2 when a file cannot be read or written.
int RunConcise(const PlanCommand& command, std::ostream& out, std::ostream& err);

/// kvx-crc-cli concise --check NODE.bin FILE: the concise DCF's writes, and whether they configure
/// FILE's safety configuration in an order a device accepts, ending with 13FEh = A5h. 0 when they
/// do; 1 when not, or FILE has no plan; 2 for a file that cannot be read or a concise DCF that is
/// malformed (where, by its byte offset).
int RunConciseCheck(const PlanCommand& command, std::ostream& out, std::ostream& err);
