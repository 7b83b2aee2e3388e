#pragma once

#include <iosfwd>
#include <span>
#include <string>

/// Exit statuses of kvx-crc-cli.
enum ExitStatus : int {
    kExitOk = 0,
    kExitBatchLineFailed = 1,
    kExitUsage = 2, ///< also a strict refusal of a field text
};

/// Runs kvx-crc-cli with the arguments after the program name.
int RunCommandLine(std::span<const std::string> args, std::istream& in, std::ostream& out,
                   std::ostream& err);
