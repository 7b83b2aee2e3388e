#pragma once

#include "DeviceReadBack.h"
#include "dcf/DcfWritePlan.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Writing a file's plan into the device, once the user has confirmed it: the node is put into
// PRE-OPERATIONAL, the plan written in its order (13FEh = A5h last) until the device refuses a
// write, and everything read back. Storing the configuration (1010h) and resetting the node are
// steps of their own, each followed by a read-back.

/// Why the device is not the one the file describes: empty where its vendor-ID and product code are
/// the file's [DeviceInfo] numbers; a device that does not say, or a file that does not, is
/// refused.
std::string IdentityRefusal(const DeviceReadBack& readBack, Language language);

struct DeviceWriteResult {
    /// How many of the plan's writes, from its first on, the device took.
    std::size_t written = 0;
    /// Why the device refused the plan's write at `written`; nothing where it took them all.
    std::optional<SdoFailure> refusal;
};

/// Puts the node into PRE-OPERATIONAL and writes the plan, stopping at the first write the device
/// refuses. Raises Exception where the bus fails.
DeviceWriteResult WritePlan(NodeAccess& node, std::span<const PlannedWrite> plan);

/// Tells the node to store its parameters (1010h sub-index 1 = "save"); nothing where it did.
std::optional<SdoFailure> StoreConfiguration(NodeAccess& node);

/// How long a node may take to start again after a reset.
inline constexpr std::chrono::milliseconds kBootUpTimeout{5000};

/// Resets the node and waits for its boot-up message; whether it came.
bool ResetNode(NodeAccess& node, std::chrono::milliseconds within = kBootUpTimeout);
