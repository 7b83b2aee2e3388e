#pragma once

#include "DcfRewrite.h"
#include "signature/SignatureLayouts.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The window's field values turned into entry writes when it saves into a file. An entry two tabs
// share (the preset value) must get the same value from both.

/// The values one signature's fields give its parameters, in the layout's field order.
struct LayoutValues {
    const SignatureLayout* layout;
    std::vector<std::int64_t> values;
};

/// Two fields that give one entry different values.
struct DcfValueConflict {
    const SignatureLayout* firstLayout;
    const FieldRule* first;
    const SignatureLayout* secondLayout;
    const FieldRule* second;
};

struct DcfParameterWrites {
    /// One write for each entry, in the order in which the layouts first name them.
    std::vector<DcfEntryWrite> writes;
    /// Set when two fields disagree on an entry; writes is then empty.
    std::optional<DcfValueConflict> conflict;
};

/// The parameter values to store: one value per entry, which every field of that entry must give.
DcfParameterWrites ParameterWrites(std::span<const LayoutValues> layouts);
