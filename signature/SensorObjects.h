#pragma once

#include "ObjectDictionary.h"

#include <cstdint>

// The sensor's own objects beside the CANopen Safety ones: its safety position and speed
// configuration, the preset value both share, and the object that keeps their two signatures.

namespace ObjectIndex {
/// Safety position configuration, speed configuration and their shared preset value.
inline constexpr std::uint16_t kPositionConfiguration = 0x6100;
inline constexpr std::uint16_t kSpeedConfiguration = 0x6101;
inline constexpr std::uint16_t kPresetValue = 0x6102;
/// Signatures of the position (sub-index 1) and speed (sub-index 2) configuration.
inline constexpr std::uint16_t kConfigurationSignatures = 0x61FF;
} // namespace ObjectIndex

namespace SubIndex {
inline constexpr std::uint8_t kDirection = 1;
inline constexpr std::uint8_t kPreset = 1;
inline constexpr std::uint8_t kSpeedSource = 4;
inline constexpr std::uint8_t kIntegrationTime = 5;
inline constexpr std::uint8_t kMultiplier = 6;
inline constexpr std::uint8_t kDivisor = 7;
inline constexpr std::uint8_t kPositionSignature = 1;
inline constexpr std::uint8_t kSpeedSignature = 2;
} // namespace SubIndex

/// The sensor's identity (1018h sub-indices 1 and 2), which its data sheet gives in [DeviceInfo]
/// as VendorNumber and ProductNumber.
namespace SensorIdentity {
inline constexpr std::int64_t kVendorId = 0x4A7;
inline constexpr std::int64_t kProductCode = 0x406;
} // namespace SensorIdentity
