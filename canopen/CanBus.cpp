/*
 * Parses the bus name a user gives.
 */
#include "CanBus.h"

std::optional<CanBusAddress> ParseCanBusAddress(std::string_view text) {
    const std::size_t colon = text.find(':');
    // "socketcan:" has its colon at 9 and size 10, so the interface is empty.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) {
        return std::nullopt;
    }
    return CanBusAddress{std::string(text.substr(0, colon)), std::string(text.substr(colon + 1))};
}
