#pragma once

// A simulated device on Qt's virtual CAN bus: it answers every frame it hears there as the
// simulated device would. The virtual bus's server runs in this process on a free loopback port,
// so that tests running side by side never hear each other.

#include "SimulatedSafetyDevice.h"

#include <QObject>
#include <QString>
#include <memory>

class QCanBusDevice;

/// The virtual bus's interface for this process: "tcp://127.0.0.1:PORT/can0" with a port that was
/// free when first asked; the same for every call.
QString VirtualCanInterface();

class VirtualBusDevice : public QObject {
public:
    /// Connects the device to the virtual bus; raises std::runtime_error where it cannot.
    explicit VirtualBusDevice(simulated_device::SafetyDevice& device);
    ~VirtualBusDevice() override;

private:
    void Answer();

    simulated_device::SafetyDevice& device_;
    std::unique_ptr<QCanBusDevice> bus_;
};
