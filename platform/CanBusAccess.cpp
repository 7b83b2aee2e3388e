#include "CanBusAccess.h"

#include "ProgramModule.h"
#include "canbus/CanBusModule.h"
#include "common/Exception.h"
#include "i18n/Messages.h"

namespace {

const CanBusModule& LoadedCanBusModule(Language language) {
    static const CanBusModule* module = nullptr;
    if (module != nullptr) {
        return *module;
    }
    QString errors;
    module = qobject_cast<CanBusModule*>(
        LoadProgramModule(QStringLiteral(KVX_CANBUS_MODULE_FILE), errors));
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
