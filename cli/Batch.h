#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

/// The longest request line, in bytes before its line end, that is read into memory; a longer
/// one is answered with an error and skipped up to its line end.
inline constexpr std::size_t kMaxRequestLine = 64 * 1024;

/// Answers one JSON Lines request with one JSON object; false when the answer is an error object.
bool AnswerBatchLine(std::string_view line, bool lenientByDefault, std::string& answer);

/// Answers every line of `in` on its own line of `out`, in order, and stops reading as soon as
/// `out` fails; returns the exit status.
int RunBatch(std::istream& in, std::ostream& out, bool lenientByDefault);
