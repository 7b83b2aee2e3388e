#pragma once

#include "i18n/Messages.h"

#include <cstdint>
#include <span>
#include <string>

// Why an SDO transfer ended early (CiA 301): the side that aborts sends a 32-bit code, 0503h and
// 0504h for the protocol, 06xxh for the object and its access, 08xxh for the application. A
// failed read or write of a device names its reason in words from this one table.

namespace SdoAbort {
inline constexpr std::uint32_t kToggleBit = 0x05030000;         ///< toggle bit not alternated
inline constexpr std::uint32_t kTimeout = 0x05040000;           ///< SDO protocol timed out
inline constexpr std::uint32_t kCommandSpecifier = 0x05040001;  ///< command specifier not valid
inline constexpr std::uint32_t kBlockSize = 0x05040002;         ///< block mode: invalid block size
inline constexpr std::uint32_t kSequenceNumber = 0x05040003;    ///< block mode: sequence number
inline constexpr std::uint32_t kBlockCrc = 0x05040004;          ///< block mode: CRC error
inline constexpr std::uint32_t kOutOfMemory = 0x05040005;       ///< out of memory
inline constexpr std::uint32_t kUnsupportedAccess = 0x06010000; ///< access not supported
inline constexpr std::uint32_t kWriteOnly = 0x06010001;         ///< read of a write-only object
inline constexpr std::uint32_t kReadOnly = 0x06010002;          ///< write of a read-only object
inline constexpr std::uint32_t kNoObject = 0x06020000;          ///< no such object
inline constexpr std::uint32_t kNotMappable = 0x06040041;       ///< cannot be mapped to the PDO
inline constexpr std::uint32_t kMappingTooLong = 0x06040042;    ///< mapping exceeds the PDO
inline constexpr std::uint32_t kParameterIncompatible = 0x06040043; ///< parameter incompatibility
inline constexpr std::uint32_t kDeviceIncompatible = 0x06040047;    ///< internal incompatibility
inline constexpr std::uint32_t kHardware = 0x06060000;              ///< hardware error
inline constexpr std::uint32_t kLength = 0x06070010;                ///< length does not match
inline constexpr std::uint32_t kLengthTooHigh = 0x06070012;         ///< length too high
inline constexpr std::uint32_t kLengthTooLow = 0x06070013;          ///< length too low
inline constexpr std::uint32_t kNoSubIndex = 0x06090011;            ///< no such sub-index
inline constexpr std::uint32_t kInvalidValue = 0x06090030;          ///< invalid value
inline constexpr std::uint32_t kValueTooHigh = 0x06090031;          ///< value too high
inline constexpr std::uint32_t kValueTooLow = 0x06090032;           ///< value too low
inline constexpr std::uint32_t kMaximumBelowMinimum = 0x06090036;   ///< maximum below minimum
inline constexpr std::uint32_t kNoConnection = 0x060A0023;          ///< no SDO connection free
inline constexpr std::uint32_t kGeneral = 0x08000000;               ///< general error
inline constexpr std::uint32_t kNotStored = 0x08000020;             ///< application cannot take it
inline constexpr std::uint32_t kLocalControl = 0x08000021;          ///< application: local control
inline constexpr std::uint32_t kDeviceState = 0x08000022;           ///< application: device state
inline constexpr std::uint32_t kNoDictionary = 0x08000023;          ///< no object dictionary
inline constexpr std::uint32_t kNoData = 0x08000024;                ///< no data available
} // namespace SdoAbort

/// One abort code and the message row that says it in words.
struct SdoAbortCodeRow {
    std::uint32_t code;
    Message words;
};

/// Every abort code of an expedited, segmented or block transfer, in the order of their codes.
std::span<const SdoAbortCodeRow> SdoAbortCodes();

/// The code's words in the language; for a code not in the table, "unknown abort code 0x...".
std::string SdoAbortWords(std::uint32_t code, Language language);

/// "0x05030000": an abort code as messages show it.
std::string SdoAbortCodeText(std::uint32_t code);
