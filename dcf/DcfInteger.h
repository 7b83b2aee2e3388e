#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// Why a value of the file is not a number.
enum class DcfIntegerError {
    None,
    Empty,
    /// Not decimal, "0x" hexadecimal or octal with a leading 0, nor a sum with $NODEID.
    Malformed,
    /// A $NODEID formula, but the file names no node-ID and none was given.
    NoNodeId,
};

struct DcfInteger {
    std::int64_t value = 0;
    DcfIntegerError error = DcfIntegerError::None;
};

/// The largest node-ID of a CANopen network.
inline constexpr int kNodeIdMax = 127;

/// A value as configuration tools write it: an integer in decimal (with an optional minus), "0x"
/// hexadecimal or octal with a leading 0, or a sum of such integers and $NODEID
/// ("$NODEID+0x180", "0x80+$NODEID").
DcfInteger ParseDcfInteger(std::string_view text, std::optional<int> nodeId);
