#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The CAN bus the window last commissioned a device over, kept in the settings file under a section
// of its own ([CANbus] Plugin, Interface, Bitrate), beside and never instead of the window's own
// keys. The file is shared by every user of the machine: a value that is not a plugin's name, an
// interface's name or a bit rate is read as the default, and a virtual bus is only ever reached on
// this machine.

inline constexpr std::string_view kBusSection = "CANbus";
inline constexpr std::string_view kDefaultBusPlugin = "socketcan";
inline constexpr std::string_view kDefaultBusInterface = "can0";
/// 0: the interface keeps the bit rate it has.
inline constexpr std::int32_t kBitRateAsSet = 0;
inline constexpr std::int32_t kBitRateMax = 1'000'000;

struct BusSettings {
    std::string plugin{kDefaultBusPlugin};
    std::string interface { kDefaultBusInterface };
    /// In bit/s; kBitRateAsSet leaves the interface's own.
    std::int32_t bitRate = kBitRateAsSet;

    friend bool operator==(const BusSettings&, const BusSettings&) = default;
};

/// A plugin's name: 1 to 32 lower-case letters and digits ("socketcan", "peakcan").
bool IsBusPluginName(std::string_view text);
/// An interface's name: 1 to 64 letters, digits and "_.:/-" ("can0", "usb0",
/// "tcp://127.0.0.1:35468/can0"); a URL only to this machine (127.0.0.1, localhost or [::1]).
bool IsBusInterfaceName(std::string_view text);
/// kBitRateAsSet, or 1 to kBitRateMax bit/s.
bool IsBitRate(std::int32_t bitRate);

/// The bus from the settings file; each value that is missing or not acceptable, its default.
BusSettings ReadBusSettings(const std::filesystem::path& path);

/// Stores the bus in one write of the settings file, the file's other keys kept. Raises
/// EIniFileException where it cannot be written, std::invalid_argument for a value not acceptable.
void WriteBusSettings(const std::filesystem::path& path, const BusSettings& settings);
