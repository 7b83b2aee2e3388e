#pragma once

#include "canopen/CanBus.h"
#include "i18n/Language.h"

#include <QtPlugin>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The interface of the CAN bus module, a Qt plugin loaded when the window or kvx-crc --bus first
// needs the bus, so that starting the window loads neither Qt's CAN bus support nor its network
// library. platform/CanBusAccess.h loads it; QtCanBusModule implements it.

class CanBusModule {
public:
    virtual ~CanBusModule() = default;

    /// The CAN plugins the platform has: "socketcan", "virtualcan", ...
    virtual std::vector<std::string> Plugins() const = 0;
    /// Connects to the bus, at the bit rate in bit/s where one is given. Raises Exception, in the
    /// language, where it cannot.
    virtual std::unique_ptr<CanBus> Open(const CanBusAddress& address, std::optional<int> bitRate,
                                         Language language) const = 0;
};

#define KVX_CANBUS_MODULE_IID "example.ombrix.kvx-crc.CanBusModule/1.0"
Q_DECLARE_INTERFACE(CanBusModule, KVX_CANBUS_MODULE_IID)
