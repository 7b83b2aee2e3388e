#pragma once

#include "CanBusModule.h"

#include <QObject>

// The CAN bus module's plug-in object: Qt's CAN plugins behind CanBusModule.

class QtCanBusModule : public QObject, public CanBusModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KVX_CANBUS_MODULE_IID)
    Q_INTERFACES(CanBusModule)

public:
    std::vector<std::string> Plugins() const override;
    std::unique_ptr<CanBus> Open(const CanBusAddress& address, std::optional<int> bitRate,
                                 Language language) const override;
};
