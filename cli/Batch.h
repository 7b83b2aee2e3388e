#pragma once

#include <cstddef>
#include <iosfwd>

// kvx-crc-cli --batch: JSON Lines requests on stdin, one answer line each on stdout, written in
// blocks. Each line is read by ReadPlainRequest, or else ParseBatchRequest, and computed by
// ComputeSignature; RunCommandLine starts it.

/// The longest request line, in bytes before its line end, that is read into memory; a longer
/// one is answered with an error and skipped up to its line end.
inline constexpr std::size_t kMaxRequestLine = 64 * 1024;
/// Requests are read and answers written in blocks of about this many bytes.
inline constexpr std::size_t kBatchBlock = 64 * 1024;

/// Answers every line of `in` on its own line of `out`, in order, and stops reading as soon as
/// `out` fails; returns the exit status. Reads what `in` holds ready, up to a few blocks at a
/// time, and writes the answers once a block of them has gathered, before it waits for more
/// requests (so that a script sending one request at a time gets each answer) and at the end.
int RunBatch(std::istream& in, std::ostream& out, bool lenientByDefault);
