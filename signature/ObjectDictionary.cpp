/*
 * Maps CANopen data type numbers and record widths to the values they can hold; RangeOfWidth goes
 * through RangeOfDataType, so both give the same limits and names.
 */
#include "ObjectDictionary.h"

#include <cstdint>

std::optional<DataTypeRange> RangeOfDataType(std::uint16_t dataType) {
    switch (dataType) {
    case DataType::kBoolean:
        return DataTypeRange{0, 1, "BOOLEAN"};
    case DataType::kInteger8:
        return DataTypeRange{INT8_MIN, INT8_MAX, "INTEGER8"};
    case DataType::kInteger16:
        return DataTypeRange{INT16_MIN, INT16_MAX, "INTEGER16"};
    case DataType::kInteger32:
        return DataTypeRange{INT32_MIN, INT32_MAX, "INTEGER32"};
    case DataType::kUnsigned8:
        return DataTypeRange{0, UINT8_MAX, "UNSIGNED8"};
    case DataType::kUnsigned16:
        return DataTypeRange{0, UINT16_MAX, "UNSIGNED16"};
    case DataType::kUnsigned32:
        return DataTypeRange{0, UINT32_MAX, "UNSIGNED32"};
    default:
        return std::nullopt;
    }
}

// The dereferences hold because these three types each have a case above. Any width other than 1
// or 2, not just 4, gets the UNSIGNED32 range.
DataTypeRange RangeOfWidth(std::size_t width) {
    switch (width) {
    case 1:
        return *RangeOfDataType(DataType::kUnsigned8);
    case 2:
        return *RangeOfDataType(DataType::kUnsigned16);
    default:
        return *RangeOfDataType(DataType::kUnsigned32);
    }
}
