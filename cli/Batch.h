#pragma once

#include <iosfwd>
#include <string>

/// Answers one JSON Lines request with one JSON object; false when the answer is an error object.
bool AnswerBatchLine(const std::string& line, bool lenientByDefault, std::string& answer);

/// Answers every line of `in` on its own line of `out`, in order; returns the exit status.
int RunBatch(std::istream& in, std::ostream& out, bool lenientByDefault);
