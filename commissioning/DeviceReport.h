#pragma once

#include "DeviceWrite.h"

#include <span>
#include <string>
#include <vector>

// A read-back and a write in words, line by line: what the command line prints, the window shows
// and the record keeps.

/// "identity (1018h): vendor 0x000004A7, product 0x00000406, revision ..., serial number ..."
std::string IdentityLine(std::span<const ReadBackValue> identity, Language language);

/// "1301sub2: file 0x0019, device 0x0014 – different"
std::string ReadBackLine(const ReadBackValue& value, Language language);

/// The identity, each value, each signature over the device's values, and the verdict: whether
/// the device holds the file's configuration, and which signature it will refuse at its start.
std::vector<std::string> ReadBackLines(const DeviceReadBack& readBack, Language language);

/// What the user confirms before a write: the node, its identity, and each value it changes.
std::vector<std::string> ConfirmationLines(int node, const DeviceReadBack& readBack,
                                           std::size_t writes, Language language);

/// "The device took all 52 writes of the plan." or which it refused and how many went in.
std::string WriteResultText(const DeviceWriteResult& result, std::span<const PlannedWrite> plan,
                            Language language);
