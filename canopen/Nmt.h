#pragma once

#include "CanFrame.h"
#include "signature/ObjectDictionary.h"

#include <cstdint>
#include <optional>

// NMT, CANopen's network management (CiA 301): the master sets a node's state with two bytes on
// COB-ID 0, the command and the node-ID (0 addresses every node). A device takes its configuration
// over SDO in PRE-OPERATIONAL, uses it once started, and loads what it stored on a reset.

/// A node-ID of a CANopen network: 1 to 127. Every SDO and NMT COB-ID is built from one, so only
/// NodeId::Of makes one.
class NodeId {
public:
    /// The first and the last node-ID.
    static constexpr int kFirst = 1;
    static constexpr int kLast = kNodeIdMax;

    /// The node-ID, or nothing for a number outside kFirst to kLast: 0 would reach every node
    /// with an NMT command, 128 and above another service's COB-IDs.
    static constexpr std::optional<NodeId> Of(int value) {
        if (value < kFirst || value > kLast) {
            return std::nullopt;
        }
        return NodeId(static_cast<std::uint8_t>(value));
    }

    constexpr std::uint8_t Value() const { return value_; }

    friend constexpr bool operator==(NodeId, NodeId) = default;

private:
    explicit constexpr NodeId(std::uint8_t value) : value_(value) {}

    std::uint8_t value_;
};

/// The NMT commands a master sends to configure a node, by their command byte.
enum class NmtCommand : std::uint8_t {
    Start = 0x01,               ///< to OPERATIONAL: the node uses its configuration
    Stop = 0x02,                ///< to STOPPED: only NMT is heard
    EnterPreOperational = 0x80, ///< to PRE-OPERATIONAL: SDO writes configure the node
    ResetNode = 0x81,           ///< the whole node starts again with what it stored
    ResetCommunication = 0x82,  ///< the communication objects start again with what was stored
};

/// The frame that gives the command to one node.
CanFrame NmtFrame(NmtCommand command, NodeId node);

/// Whether the frame is the node's boot-up message: one byte 0 on its error control COB-ID, sent
/// once it is PRE-OPERATIONAL after a reset.
bool IsBootUp(const CanFrame& frame, NodeId node);
