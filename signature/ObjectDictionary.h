#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The device's object dictionary as far as its signatures reach: the objects they cover, where
// the device keeps them, and the CANopen data types of their entries.

/// An object dictionary entry by its numbers.
struct ObjectEntry {
    std::uint16_t index = 0;
    std::uint8_t sub = 0;

    friend constexpr bool operator==(const ObjectEntry&, const ObjectEntry&) = default;
};

/// Object indices of the CANopen Safety objects (CiA 304) and the sensor's safety configuration.
namespace ObjectIndex {
/// SRDO communication parameters: direction, refresh time, SRVT, COB-IDs.
inline constexpr std::uint16_t kSrdo1Communication = 0x1301;
inline constexpr std::uint16_t kSrdo2Communication = 0x1302;
/// SRDO mapping parameters: the count of mapping entries, then the entries.
inline constexpr std::uint16_t kSrdo1Mapping = 0x1381;
inline constexpr std::uint16_t kSrdo2Mapping = 0x1382;
/// Configuration valid: kSrdoConfigurationValidValue once the SRDOs' parameters are all set.
inline constexpr std::uint16_t kSrdoConfigurationValid = 0x13FE;
/// Safety configuration signatures of the SRDOs, one sub-index each.
inline constexpr std::uint16_t kSrdoSignatures = 0x13FF;
/// Safety position configuration, speed configuration and their shared preset value.
inline constexpr std::uint16_t kPositionConfiguration = 0x6100;
inline constexpr std::uint16_t kSpeedConfiguration = 0x6101;
inline constexpr std::uint16_t kPresetValue = 0x6102;
/// Signatures of the position (sub-index 1) and speed (sub-index 2) configuration.
inline constexpr std::uint16_t kConfigurationSignatures = 0x61FF;
} // namespace ObjectIndex

/// Sub-indices of the entries within those objects.
namespace SubIndex {
/// Every object's sub-index 0: its highest sub-index, or an SRDO mapping's entry count.
inline constexpr std::uint8_t kHighest = 0;
inline constexpr std::uint8_t kSrdoDirection = 1;
inline constexpr std::uint8_t kSrdoRefreshTime = 2;
inline constexpr std::uint8_t kSrdoValidationTime = 3;
inline constexpr std::uint8_t kSrdoTransmissionType = 4;
inline constexpr std::uint8_t kSrdoCobId1 = 5;
inline constexpr std::uint8_t kSrdoCobId2 = 6;
inline constexpr std::uint8_t kFirstMapping = 1;
inline constexpr std::uint8_t kSecondMapping = 2;
inline constexpr std::uint8_t kSrdo1Signature = 1;
inline constexpr std::uint8_t kSrdo2Signature = 2;
inline constexpr std::uint8_t kDirection = 1;
inline constexpr std::uint8_t kPreset = 1;
inline constexpr std::uint8_t kSpeedSource = 4;
inline constexpr std::uint8_t kIntegrationTime = 5;
inline constexpr std::uint8_t kMultiplier = 6;
inline constexpr std::uint8_t kDivisor = 7;
inline constexpr std::uint8_t kPositionSignature = 1;
inline constexpr std::uint8_t kSpeedSignature = 2;
} // namespace SubIndex

/// CANopen basic data types (CiA 301) by the numbers a configuration file's DataType gives.
namespace DataType {
inline constexpr std::uint16_t kBoolean = 0x0001;
inline constexpr std::uint16_t kInteger8 = 0x0002;
inline constexpr std::uint16_t kInteger16 = 0x0003;
inline constexpr std::uint16_t kInteger32 = 0x0004;
inline constexpr std::uint16_t kUnsigned8 = 0x0005;
inline constexpr std::uint16_t kUnsigned16 = 0x0006;
inline constexpr std::uint16_t kUnsigned32 = 0x0007;
/// Every signature is an UNSIGNED16.
inline constexpr std::uint16_t kSignature = kUnsigned16;
} // namespace DataType

/// The values an integer data type holds.
struct DataTypeRange {
    std::int64_t low;
    std::int64_t high;
    std::string_view name;
};

/// The range of an integer data type, or nothing for a type that is not one.
std::optional<DataTypeRange> RangeOfDataType(std::uint16_t dataType);

/// The unsigned type of a value that takes width bytes (1, 2 or 4) of a record.
DataTypeRange RangeOfWidth(std::size_t width);
