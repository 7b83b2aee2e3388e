#pragma once

#include "CheckOutput.h"
#include "dcf/DcfProfile.h"

#include <filesystem>
#include <iosfwd>
#include <optional>

// kvx-crc-cli check and sign on one device configuration file: its stored signatures judged, or
// the computed ones written into it (or into -o). RunCommandLine fills a DcfCommand from the
// options.

/// What the two device configuration file commands are given.
struct DcfCommand {
    std::filesystem::path file;
    const DcfProfile* profile = &SensorProfile();
    /// Replaces the file's own node-ID in $NODEID formulas.
    std::optional<int> nodeId;
    /// check: how the findings are shown.
    CheckFormat format = CheckFormat::Text;
    /// sign: where the signed file goes; the file itself when empty.
    std::filesystem::path output;
    /// check: an absent signature fails the check as well.
    bool requireAll = false;
};

/// kvx-crc-cli check: each signature's stored and computed value and verdict. 0 when every
/// signature the file holds is right, 1 when one is not (or is absent, with requireAll), 2 when
/// the file cannot be read or is not a device configuration file.
int RunCheck(const DcfCommand& command, std::ostream& out, std::ostream& err);

/// kvx-crc-cli sign: writes the computed signatures into the file (or the output) and lists what
/// it changed. 1 and nothing written when a signature cannot be computed or has no entry, 2 when
/// the file cannot be read or written.
int RunSign(const DcfCommand& command, std::ostream& out, std::ostream& err);
