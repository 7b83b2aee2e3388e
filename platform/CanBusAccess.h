#pragma once

#include "canopen/CanBus.h"
#include "i18n/Language.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The CAN bus through the CAN bus module (canbus/), which the first call loads.

/// The CAN plugins the platform has. Raises Exception where the module does not load.
std::vector<std::string> CanBusPlugins(Language language);

/// Connects to the bus, at the bit rate in bit/s where one is given. Raises Exception, in the
/// language, where the module does not load or the bus cannot be connected.
std::unique_ptr<CanBus> OpenCanBus(const CanBusAddress& address, std::optional<int> bitRate,
                                   Language language);
