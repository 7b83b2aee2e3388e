/*
 * Carries SDO transfers and NMT commands for one node across a bus. Read and Write have client_
 * build the first request, Run exchanges frames until the client stops running, and the outcome is
 * then taken from client_. Both share that client, so Read copies its bytes out before another
 * transfer can reuse them. Run reports nothing itself; its callers look at the client's state.
 */
#include "NodeAccess.h"

#include <algorithm>
#include <array>

namespace {

using Clock = std::chrono::steady_clock;

/// The time from now to the deadline, in whole milliseconds rounded up.
std::chrono::milliseconds Until(Clock::time_point now, Clock::time_point deadline) {
    // Rounding up keeps a remainder of 0.4 ms at 1 ms; cut down to 0, the wait loops would spin
    // until the deadline.
    return std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
}

} // namespace

NodeAccess::NodeAccess(CanBus& bus, NodeId node, std::chrono::milliseconds timeout)
    : bus_(bus), node_(node), timeout_(timeout), client_(node, kReadLimit) {}

SdoRead NodeAccess::Read(ObjectEntry entry) {
    Run(client_.StartUpload(entry));
    if (client_.State() != SdoState::Done) {
        return {{}, client_.Failure()};
    }
    const auto data = client_.Data();
    return {{data.begin(), data.end()}, std::nullopt};
}

std::optional<SdoFailure> NodeAccess::Write(ObjectEntry entry, std::uint32_t value,
                                            std::size_t size) {
    std::array<std::uint8_t, 4> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    // A size above 4 is cut to 4, since first() must not reach past the array.
    Run(client_.StartDownload(entry, std::span(bytes).first(std::min(size, bytes.size()))));
    if (client_.State() != SdoState::Done) {
        return client_.Failure();
    }
    return std::nullopt;
}

void NodeAccess::Command(NmtCommand command) {
    bus_.Send(NmtFrame(command, node_));
}

bool NodeAccess::AwaitBootUp(std::chrono::milliseconds within) {
    const Clock::time_point deadline = Clock::now() + within;
    for (Clock::time_point now = Clock::now(); now < deadline; now = Clock::now()) {
        const std::optional<CanFrame> frame = bus_.Receive(Until(now, deadline));
        if (frame && IsBootUp(*frame, node_)) {
            return true;
        }
    }
    return false;
}

void NodeAccess::Run(const CanFrame& request) {
    // A late response to an earlier transfer could otherwise pass for the answer to this request.
    bus_.DiscardReceived();
    bus_.Send(request);
    Clock::time_point deadline = Clock::now() + timeout_;
    while (client_.State() == SdoState::Running) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            if (const std::optional<CanFrame> abort = client_.TimedOut()) {
                bus_.Send(*abort);
            }
            return;
        }
        const std::optional<CanFrame> frame = bus_.Receive(Until(now, deadline));
        if (!frame) {
            continue;
        }
        if (const std::optional<CanFrame> next = client_.Receive(*frame).send) {
            bus_.Send(*next);
            // Only a frame that makes the client send something renews the timeout; ignored frames
            // leave the deadline where it was.
            deadline = Clock::now() + timeout_;
        }
    }
}

std::optional<std::uint64_t> LittleEndianValue(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > sizeof(std::uint64_t)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    // Runs from the last byte down: 34 12 gives 0x12, then 0x1234. Empty input gives 0.
    for (std::size_t i = bytes.size(); i-- > 0;) {
        value = value << 8 | bytes[i];
    }
    return value;
}
