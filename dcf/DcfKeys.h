#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The names CiA 306 gives the keys of an entry's section, which the reader and the rewrite share.

/// The value a master writes to the device; over DefaultValue where both are given.
inline constexpr std::string_view kParameterValue = "ParameterValue";
inline constexpr std::string_view kDefaultValue = "DefaultValue";
inline constexpr std::string_view kDataType = "DataType";
inline constexpr std::string_view kAccessType = "AccessType";
inline constexpr std::string_view kObjectType = "ObjectType";
/// The ObjectType of a variable, which keeps its value in its own section; the type of an object
/// whose section gives none.
inline constexpr std::int64_t kObjectTypeVariable = 0x7;
/// Bits that tell a master to leave the entry out: kObjFlagsRefuseWrite and kObjFlagsRefuseRead
/// are CiA 306's; one widely used master reads them the other way round, and the others are
/// reserved.
inline constexpr std::string_view kObjFlags = "ObjFlags";
inline constexpr std::int64_t kObjFlagsRefuseWrite = 0x1;
inline constexpr std::int64_t kObjFlagsRefuseRead = 0x2;
/// Above 0: the array's sub-entries have no sections of their own, only keys of its "Value"
/// section.
inline constexpr std::string_view kCompactSubObj = "CompactSubObj";
/// The count of a compact array's "Value" section's keys.
inline constexpr std::string_view kNrOfEntries = "NrOfEntries";
/// "13FF" + kValuesSuffix names the "Value" section of object 13FF.
inline constexpr std::string_view kValuesSuffix = "Value";

/// The sections that give the node-ID: CiA 306 spells the name so, several tools as the word is
/// spelt elsewhere; both are read.
inline constexpr std::array<std::string_view, 2> kCommissioningSections{"DeviceComissioning",
                                                                        "DeviceCommissioning"};
inline constexpr std::string_view kNodeIdKey = "NodeID";
/// The bit rate in kbit/s, as the master configures the node.
inline constexpr std::string_view kBaudrateKey = "Baudrate";
/// The section that names the device, and its keys that hold 1018h's vendor-ID and product code.
inline constexpr std::string_view kDeviceInfoSection = "DeviceInfo";
inline constexpr std::string_view kVendorNumberKey = "VendorNumber";
inline constexpr std::string_view kProductNumberKey = "ProductNumber";
/// The key that holds 1018h's revision number.
inline constexpr std::string_view kRevisionNumberKey = "RevisionNumber";
/// Sections that every configuration file and data sheet has.
inline constexpr std::array<std::string_view, 2> kDescriptionSections{"FileInfo", "DeviceInfo"};
