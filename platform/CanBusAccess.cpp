#include "CanBusAccess.h"

#include "ProgramModule.h"
#include "canbus/CanBusModule.h"
#include "common/Exception.h"
#include "i18n/Messages.h"

namespace {

/// The CAN bus module, loaded on the first call; raises Exception where it does not load.
const CanBusModule& LoadedCanBusModule(Language language) {
    QString errors;
    const CanBusModule* module =
        ProgramModuleAs<CanBusModule>(QStringLiteral(KVX_CANBUS_MODULE_FILE), errors);
    if (module == nullptr) {
        throw Exception(Say(Message::CanBusModuleMissing, language, {errors.toStdString()}));
    }
    return *module;
}

} // namespace

std::vector<std::string> CanBusPlugins(Language language) {
    return LoadedCanBusModule(language).Plugins();
}

std::unique_ptr<CanBus> OpenCanBus(const CanBusAddress& address, std::optional<int> bitRate,
                                   Language language) {
    return LoadedCanBusModule(language).Open(address, bitRate, language);
}
