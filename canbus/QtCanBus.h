#pragma once

#include "canopen/CanBus.h"
#include "i18n/Messages.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class QCanBusDevice;

// A CAN interface through Qt's CAN bus plugins (socketcan, peakcan, virtualcan and the others the
// platform has), as the CANopen services use it; the CAN bus module's bus. Waiting for a frame runs
// a local event loop that takes no user input, so that a window stays drawn and a virtual bus keeps
// moving.

class QtCanBus final : public CanBus {
public:
    /// How long connecting may take.
    static constexpr std::chrono::milliseconds kConnectTimeout{3000};

    /// Connects to the interface through its plugin, at the bit rate in bit/s where one is given.
    /// Raises Exception, in the language, where it cannot.
    QtCanBus(const CanBusAddress& address, std::optional<int> bitRate, Language language);
    ~QtCanBus() override;
    QtCanBus(const QtCanBus&) = delete;
    QtCanBus& operator=(const QtCanBus&) = delete;

    void Send(const CanFrame& frame) override;
    void DiscardReceived() override;
    std::optional<CanFrame> Receive(std::chrono::milliseconds within) override;

private:
    /// Runs the event loop until the device reports something or the time is up.
    void Wait(std::chrono::milliseconds within);
    /// Raises Exception where the device failed or lost its connection.
    void ThrowIfFailed() const;
    /// The device's own words for its error; the message where it reports none.
    std::string DeviceError(Message otherwise) const;

    CanBusAddress address_;
    Language language_;
    std::unique_ptr<QCanBusDevice> device_;
};
