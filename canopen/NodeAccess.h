#pragma once

#include "CanBus.h"
#include "SdoClient.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// One node's object dictionary over a bus: an entry read or written by SDO, one transfer at a
// time, and the NMT commands a configuration needs. Each response is awaited for the timeout at
// most; frames of other nodes and services pass by, and a bus full of them ends the wait no later.

/// What reading an entry gave: its bytes, or why there are none.
struct SdoRead {
    std::vector<std::uint8_t> data;
    /// Set where the transfer failed; data is then empty.
    std::optional<SdoFailure> failure;
};

class NodeAccess {
public:
    /// How long a device may take to answer one request.
    static constexpr std::chrono::milliseconds kDefaultTimeout{500};
    /// The most bytes one entry's read takes: identity strings and more fit, a flood does not.
    static constexpr std::size_t kReadLimit = 256;

    NodeAccess(CanBus& bus, NodeId node, std::chrono::milliseconds timeout = kDefaultTimeout);

    NodeId Node() const { return node_; }

    SdoRead Read(ObjectEntry entry);
    /// Writes the value in size bytes (1 to 4), little-endian as CANopen keeps numbers; nothing
    /// when the device took it.
    std::optional<SdoFailure> Write(ObjectEntry entry, std::uint32_t value, std::size_t size);
    /// Gives the node an NMT command; NMT has no answer.
    void Command(NmtCommand command);
    /// Waits at most the time for the node's boot-up message; whether it came.
    bool AwaitBootUp(std::chrono::milliseconds within);

private:
    /// Sends the request and carries the transfer it starts on to its end.
    void Run(const CanFrame& request);

    CanBus& bus_;
    NodeId node_;
    std::chrono::milliseconds timeout_;
    SdoClient client_;
};

/// The number the bytes give, little-endian; nothing for more than eight bytes.
std::optional<std::uint64_t> LittleEndianValue(std::span<const std::uint8_t> bytes);
