#pragma once

#include "DcfDocument.h"

#include <cstdint>
#include <optional>

/// Where the value of one object dictionary entry stands in a file.
struct DcfEntry {
    /// The section that holds the value: the entry's own, or for an array kept compact, its
    /// "Value" section or the object's section.
    const DcfSection* section = nullptr;
    /// The key whose value is the entry's; nullptr when the entry is described without one.
    const DcfKey* key = nullptr;
    /// DataType of the entry, when the file says it.
    std::optional<std::uint16_t> dataType;
    /// Kept in an array written with CompactSubObj.
    bool compact = false;
};

/// The entry index/sub as the file describes it: "ParameterValue" over "DefaultValue" in its own
/// section "1301sub5", or in an array written with CompactSubObj, its key in the "13FFValue"
/// section over the object's own values. Nothing when the file does not describe the entry.
std::optional<DcfEntry> FindEntry(const DcfDocument& document, std::uint16_t index,
                                  std::uint8_t sub);

/// The object's section when it keeps its sub-entries compact (CompactSubObj above 0).
const DcfSection* CompactObject(const DcfDocument& document, std::uint16_t index);
