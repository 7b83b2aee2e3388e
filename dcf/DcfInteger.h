#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers as configuration files write them: decimal, hex, octal and $NODEID formulas. Read for the
// checks, and a changed value written back in the file's own form.

/// Why a value of the file is not a number.
enum class DcfIntegerError {
    None,
    Empty,
    /// Not decimal, "0x" hexadecimal or octal with a leading 0, nor the node-ID plus or minus one
    /// such number.
    Malformed,
    /// A $NODEID formula, but the file names no node-ID and none was given.
    NoNodeId,
};

struct DcfInteger {
    std::int64_t value = 0;
    DcfIntegerError error = DcfIntegerError::None;
};

/// A value as configuration tools write it: an integer in decimal, "0x" hexadecimal or octal with
/// a leading 0, with an optional sign; or the node-ID plus or minus one such integer
/// ("$NODEID", "$NODEID+0x180", "$NODEID-1", "0x80+$NODEID"). Other sums ("0x10+0xF5",
/// "$NODEID+$NODEID") are malformed: masters do not agree on them.
DcfInteger ParseDcfInteger(std::string_view text, std::optional<int> nodeId);

/// value as a $NODEID formula of the form formula has ("$NODEID+0x100" gives "$NODEID+0x102" for
/// 0x107 at node 5, "0x80+$NODEID" gives "0x82+$NODEID"): the node-ID written as formula writes
/// it, the other number hexadecimal where formula's is, on the same side while it is not negative.
/// Nothing where formula is not a $NODEID formula.
std::optional<std::string> NodeIdFormulaLike(std::string_view formula, std::int64_t value,
                                             int nodeId);

/// value in decimal where text, the value it replaces, is written in decimal ("25", "-3"), so that
/// a change keeps the file's own way of writing it; nothing where text is another form or a lone
/// 0, which says none.
std::optional<std::string> DecimalLike(std::string_view text, std::int64_t value);
