/*
 * Keeps the CAN bus choice in the settings file, with the same three validity checks guarding both
 * directions. Reading judges each value by itself and falls back to that value's default, whereas
 * writing refuses the whole set with an exception before the file is touched.
 */
#include "BusSettings.h"

#include "IniFile.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

constexpr std::string_view kPluginKey = "Plugin";
constexpr std::string_view kInterfaceKey = "Interface";
constexpr std::string_view kBitRateKey = "Bitrate";
constexpr std::size_t kPluginNameMax = 32;
constexpr std::size_t kInterfaceNameMax = 64;

bool IsLowerOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsInterfaceCharacter(char c) {
    return IsLowerOrDigit(c) || (c >= 'A' && c <= 'Z') ||
           std::string_view("_.:/-").find(c) != std::string_view::npos;
}

/// The URL's host is this machine: what follows "scheme://" up to the port.
bool ReachesThisMachineOnly(std::string_view text) {
    const std::size_t scheme = text.find("://");
    if (scheme == std::string_view::npos) {
        // A text without "://" is a plain interface name such as "can0" and has no host to check.
        return true;
    }
    const std::string_view rest = text.substr(scheme + 3);
    constexpr std::array<std::string_view, 3> kLoopback{"127.0.0.1", "localhost", "[::1]"};
    return std::ranges::any_of(kLoopback, [&](std::string_view host) {
        return rest.starts_with(host) &&
               (rest.size() == host.size() || rest[host.size()] == ':' || rest[host.size()] == '/');
    });
}

} // namespace

bool IsBusPluginName(std::string_view text) {
    // Emptiness needs its own test, because all_of is true for an empty text.
    return !text.empty() && text.size() <= kPluginNameMax &&
           std::ranges::all_of(text, IsLowerOrDigit);
}

bool IsBusInterfaceName(std::string_view text) {
    return !text.empty() && text.size() <= kInterfaceNameMax &&
           std::ranges::all_of(text, IsInterfaceCharacter) && ReachesThisMachineOnly(text);
}

bool IsBitRate(std::int32_t bitRate) {
    // Zero is accepted as the marker for an unchanged rate, apart from the range; negative values
    // and 1,000,001 fail.
    return bitRate == kBitRateAsSet || (bitRate > 0 && bitRate <= kBitRateMax);
}

BusSettings ReadBusSettings(const std::filesystem::path& path) {
    const IniFile ini(path);
    // Starts out with the defaults, so a value that fails its check below simply leaves its member
    // alone.
    BusSettings settings;
    // The empty fallback fails the name check, so it never replaces the default plugin.
    if (std::string plugin = ini.ReadText(kBusSection, kPluginKey, {}); IsBusPluginName(plugin)) {
        settings.plugin = std::move(plugin);
    }
    if (std::string interface = ini.ReadText(kBusSection, kInterfaceKey, {});
        IsBusInterfaceName(interface)) {
        settings.interface = std::move(interface);
    }
    // Unlike the empty texts above, this fallback passes its check and stores the default again.
    if (const std::int32_t bitRate = ini.ReadInteger(kBusSection, kBitRateKey, kBitRateAsSet);
        IsBitRate(bitRate)) {
        settings.bitRate = bitRate;
    }
    return settings;
}

void WriteBusSettings(const std::filesystem::path& path, const BusSettings& settings) {
    if (!IsBusPluginName(settings.plugin) || !IsBusInterfaceName(settings.interface) ||
        !IsBitRate(settings.bitRate)) {
        throw std::invalid_argument("not a CAN bus the settings keep");
    }
    const std::string bitRate = std::to_string(settings.bitRate);
    const std::array<IniText, 3> values{{{kBusSection, kPluginKey, settings.plugin},
                                         {kBusSection, kInterfaceKey, settings.interface},
                                         {kBusSection, kBitRateKey, bitRate}}};
    IniFile(path).WriteTexts(values);
}
