/*
 * Passes the module's calls on to Qt: the plugin names come from QCanBus, and each Open makes a
 * new QtCanBus, whose constructor connects or raises Exception.
 */
#include "QtCanBusModule.h"

#include "QtCanBus.h"

#include <QCanBus>

std::vector<std::string> QtCanBusModule::Plugins() const {
    std::vector<std::string> plugins;
    for (const QString& plugin : QCanBus::instance()->plugins()) {
        plugins.push_back(plugin.toStdString());
    }
    return plugins;
}

std::unique_ptr<CanBus> QtCanBusModule::Open(const CanBusAddress& address,
                                             std::optional<int> bitRate, Language language) const {
    return std::make_unique<QtCanBus>(address, bitRate, language);
}
