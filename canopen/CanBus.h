#pragma once

#include "CanFrame.h"

#include <chrono>
#include <optional>

// A CAN bus as the CANopen services see it: frames go out, frames come in. The toolkit's adapter
// (platform/QtCanBus.h) puts a real interface behind it; the services above know no toolkit.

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
