#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

// kvx-crc-cli behind main: reads the options, runs the signature, batch, check, sign, plan,
// concise or network command and returns its exit status. main only hands it the arguments as
// UTF-8 and the standard streams.

/// The program's name, as its messages begin.
inline constexpr std::string_view kProgram = "kvx-crc-cli";

/// Exit statuses of kvx-crc-cli.
enum ExitStatus : int {
    kExitOk = 0,
    kExitBatchLineFailed = 1,
    kExitUsage = 2,        ///< also a strict refusal of a field text
    kExitStreamFailed = 3, ///< stdin could not be read or stdout could not be written
};

/// Runs kvx-crc-cli with the arguments after the program name. When `out` fails or `in` cannot be
/// read, says so in one line on `err` and returns kExitStreamFailed.
int RunCommandLine(std::span<const std::string> args, std::istream& in, std::ostream& out,
                   std::ostream& err);
