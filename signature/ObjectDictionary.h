#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// What every CANopen device's object dictionary has (CiA 301): entries named by an index and a
// sub-index, the basic data types a configuration file's DataType gives, and the objects of the
// communication profile that configuring a device uses. The CANopen Safety objects are in
// SrdoObjects.h, the sensor's own in SensorObjects.h.

/// The largest node-ID of a CANopen network; the smallest is 1 (0 addresses every node).
inline constexpr int kNodeIdMax = 127;

/// An object dictionary entry by its numbers.
struct ObjectEntry {
    std::uint16_t index = 0;
    std::uint8_t sub = 0;

    friend constexpr bool operator==(const ObjectEntry&, const ObjectEntry&) = default;
};

namespace ObjectIndex {
/// The COB-ID of the SYNC message the device receives or sends.
inline constexpr std::uint16_t kSyncCobId = 0x1005;
/// Store parameters: a master writes "save" to sub-index 1 to keep the configuration over a reset.
inline constexpr std::uint16_t kStoreParameters = 0x1010;
/// The device's identity: vendor-ID, product code, revision and serial number (SubIndex::kVendorId
/// on).
inline constexpr std::uint16_t kIdentity = 0x1018;
/// The COB-ID of the TIME message the device receives or sends.
inline constexpr std::uint16_t kTimeCobId = 0x1012;
/// The COB-ID of the device's emergency message.
inline constexpr std::uint16_t kEmergencyCobId = 0x1014;
/// SDO server channels, then SDO client channels; sub-indices 1 and 2 are their COB-IDs.
inline constexpr std::uint16_t kSdoServersFirst = 0x1200;
inline constexpr std::uint16_t kSdoClientsLast = 0x12FF;
/// The communication objects of the receive PDOs and of the transmit PDOs; sub-index 1 is the
/// COB-ID.
inline constexpr std::uint16_t kReceivePdosFirst = 0x1400;
inline constexpr std::uint16_t kReceivePdosLast = 0x15FF;
inline constexpr std::uint16_t kTransmitPdosFirst = 0x1800;
inline constexpr std::uint16_t kTransmitPdosLast = 0x19FF;
} // namespace ObjectIndex

namespace SubIndex {
/// Every object's sub-index 0: its highest sub-index, or a mapping's entry count.
inline constexpr std::uint8_t kHighest = 0;
/// A PDO's COB-ID; an SDO channel's COB-ID from client to server.
inline constexpr std::uint8_t kPdoCobId = 1;
inline constexpr std::uint8_t kSdoCobIdToServer = 1;
/// An SDO channel's COB-ID from server to client.
inline constexpr std::uint8_t kSdoCobIdToClient = 2;
/// The identity's entries.
inline constexpr std::uint8_t kVendorId = 1;
inline constexpr std::uint8_t kProductCode = 2;
inline constexpr std::uint8_t kRevisionNumber = 3;
inline constexpr std::uint8_t kSerialNumber = 4;
/// Store parameters' entry that stores them all.
inline constexpr std::uint8_t kStoreAll = 1;
} // namespace SubIndex

/// What a master writes to a store parameters entry to store: "save", its ASCII letters read as a
/// little-endian number.
inline constexpr std::uint32_t kStoreCommand = 0x65766173;

/// The bits of a COB-ID entry besides the identifier.
namespace CobIdBit {
/// PDO, SDO, emergency: set where the service is not used. TIME: set where the device receives.
inline constexpr std::int64_t kNotValid = 0x80000000;
/// TIME: set where the device sends. SYNC: set where it generates the SYNC message.
inline constexpr std::int64_t kProducer = 0x40000000;
/// Set for a 29-bit identifier.
inline constexpr std::int64_t kExtended = 0x20000000;
/// An 11-bit identifier.
inline constexpr std::int64_t kIdentifier = 0x7FF;
} // namespace CobIdBit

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
