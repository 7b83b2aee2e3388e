#pragma once

#include "DcfCheck.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Every entry a signature covers, with the value the file gives it: what a record shows and what a
// device is written. The sensor's signatures cover its fields and values its device fixes (the
// SRDOs' mappings, the highest sub-indices); another device's SRDO covers its communication
// parameters, its mapping count and its mapping entries.

struct CoveredValue {
    ObjectEntry entry;
    /// Where the file gives a number, or the value the device fixes.
    std::optional<std::int64_t> value;
    /// Bytes the device keeps it in.
    std::size_t width = 0;
    /// Its name on the command line ("refresh-time"); empty for a value the device fixes.
    std::string_view name;
    /// The sensor's field that gives it; nullptr for a value the device fixes, or another
    /// device's parameter.
    const FieldRule* field = nullptr;
    /// The device fixes it: no file changes it.
    bool fixed = false;
};

/// What the check's signature covers, in the order of the entries.
std::vector<CoveredValue> CoveredValues(const DcfSignatureCheck& check);
