#pragma once

#include "SignatureRun.h"

#include <string_view>

// The quick path of --batch: the usual request line is read here in one pass without copying; any
// other line goes on to ParseBatchRequest (BatchRequest.h).

/// Reads a request line in the form nearly every request takes, in one pass and without copying:
/// one JSON object that gives "tab" (a known tab), "fields" (an object of known fields, each once,
/// with texts) and "lenient" (true or false), each at most once, every name and text printable
/// ASCII without escapes, blanks wherever JSON allows them. Fills `request` with views of the
/// line and returns true. Returns false for any other line (leaving `request` of no use), which
/// ParseBatchRequest then reads with every rule of JSON: to answer it, or to say why it is no
/// request.
bool ReadPlainRequest(std::string_view line, bool lenientByDefault, SignatureRequest& request);
