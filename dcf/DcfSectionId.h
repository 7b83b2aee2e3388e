#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// An object dictionary entry's section is named after its CANopen numbers ("1301sub5", "13FF",
// "13FFValue"), and that name, not its spelling, says which entry it holds. Every section of a
// file goes through ParseSectionId, so it reads each byte of a name once.

/// Where an object dictionary entry's section is, by the CANopen numbers its name stands for:
/// "1301sub5", "13FF" or "13FFValue" in any letter case.
struct DcfSectionId {
    enum class Kind { Object, SubObject, CompactValues };
    Kind kind = Kind::Object;
    std::uint16_t index = 0;
    std::uint8_t sub = 0;

    friend bool operator==(const DcfSectionId&, const DcfSectionId&) = default;
};

/// The numbers a section name stands for, or nothing for a name that is not an entry's.
std::optional<DcfSectionId> ParseSectionId(std::string_view name);
