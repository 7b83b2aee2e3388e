#pragma once

#include "CanFrame.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// A CAN bus as the CANopen services see it: frames go out, frames come in; and the bus as the user
// names it. The CAN bus module (canbus/) puts a real interface behind it; the services above know
// no toolkit.

/// A bus as the user names it: "socketcan:can0", "virtualcan:tcp://localhost:35468/can0".
struct CanBusAddress {
    std::string plugin;
    std::string interface;

    /// "plugin:interface" again.
    std::string Text() const { return plugin + ":" + interface; }
};

/// The plugin before the first colon, the interface after it; nothing where either is empty.
std::optional<CanBusAddress> ParseCanBusAddress(std::string_view text);

class CanBus {
public:
    virtual ~CanBus() = default;

    /// Puts the frame on the bus. A bus that cannot take it raises Exception with the reason.
    virtual void Send(const CanFrame& frame) = 0;

    /// Drops the frames received so far: none of them answers a request not yet sent, though
    /// another master's conversation with the same node may look as if it did.
    virtual void DiscardReceived() = 0;

    /// The next frame from the bus, waiting at most the time; nothing when none came. A bus that
    /// failed raises Exception with the reason.
    virtual std::optional<CanFrame> Receive(std::chrono::milliseconds within) = 0;
};
