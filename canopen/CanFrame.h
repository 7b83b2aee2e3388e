#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A classic CAN frame, as CANopen (CiA 301) uses it: an 11-bit identifier and up to eight data
// bytes. CANopen calls the identifier a COB-ID; its predefined connection set gives each service
// a base, to which the node-ID of the device it talks to is added.

/// The most data bytes a classic CAN frame carries.
inline constexpr std::size_t kCanDataMax = 8;

struct CanFrame {
    /// The 11-bit identifier (COB-ID).
    std::uint16_t id = 0;
    /// How many of the data bytes the frame carries, 0 to kCanDataMax.
    std::uint8_t length = 0;
    /// The data; the bytes from length on are not part of the frame.
    std::array<std::uint8_t, kCanDataMax> data{};

    friend constexpr bool operator==(const CanFrame&, const CanFrame&) = default;
};

namespace CobId {
/// NMT commands, from the master to the nodes.
inline constexpr std::uint16_t kNmt = 0x000;
/// Error control (heartbeat, boot-up), from a node: this base plus its node-ID.
inline constexpr std::uint16_t kErrorControlBase = 0x700;
/// SDO requests, client to server: this base plus the server's node-ID.
inline constexpr std::uint16_t kSdoToServerBase = 0x600;
/// SDO responses, server to client: this base plus the server's node-ID.
inline constexpr std::uint16_t kSdoToClientBase = 0x580;

constexpr std::uint16_t SdoToServer(std::uint8_t node) {
    return static_cast<std::uint16_t>(kSdoToServerBase + node);
}
constexpr std::uint16_t SdoToClient(std::uint8_t node) {
    return static_cast<std::uint16_t>(kSdoToClientBase + node);
}
constexpr std::uint16_t ErrorControl(std::uint8_t node) {
    return static_cast<std::uint16_t>(kErrorControlBase + node);
}
} // namespace CobId
