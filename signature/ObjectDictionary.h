#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// What every CANopen device's object dictionary has (CiA 301): entries named by an index and a
// sub-index, the basic data types a configuration file's DataType gives, and the objects of the
// communication profile that configuring a device uses. The CANopen Safety objects are in
// SrdoObjects.h, the sensor's own in SensorObjects.h.

/// An object dictionary entry by its numbers.
struct ObjectEntry {
    std::uint16_t index = 0;
    std::uint8_t sub = 0;

    friend constexpr bool operator==(const ObjectEntry&, const ObjectEntry&) = default;
};

namespace ObjectIndex {
/// Store parameters: a master writes "save" to sub-index 1 to keep the configuration over a reset.
inline constexpr std::uint16_t kStoreParameters = 0x1010;
} // namespace ObjectIndex

namespace SubIndex {
/// Every object's sub-index 0: its highest sub-index, or a mapping's entry count.
inline constexpr std::uint8_t kHighest = 0;
} // namespace SubIndex

/// CANopen basic data types by the numbers a configuration file's DataType gives.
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
