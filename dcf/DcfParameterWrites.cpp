/*
 * Merges the field values of several signature layouts into one list of entry writes, stopping at
 * the first entry that two fields give different values.
 */
#include "DcfParameterWrites.h"

#include "signature/NumberText.h"

#include <algorithm>

namespace {

/// Where a write came from, to name both fields of a conflict.
struct Source {
    const SignatureLayout* layout;
    const FieldRule* field;
};

} // namespace

DcfParameterWrites ParameterWrites(std::span<const LayoutValues> layouts) {
    DcfParameterWrites result;
    // Grows in step with result.writes, so that the same position in both belongs to one entry.
    std::vector<Source> sources;
    for (const LayoutValues& tab : layouts) {
        // Stops at the shorter list; fields without a value get no write.
        for (std::size_t i = 0; i < tab.layout->fields.size() && i < tab.values.size(); ++i) {
            const FieldRule& field = tab.layout->fields[i];
            const auto earlier =
                std::ranges::find_if(result.writes, [&](const DcfEntryWrite& write) {
                    return write.entry == field.entry;
                });
            if (earlier == result.writes.end()) {
                result.writes.push_back({field.entry, tab.values[i], HexText(tab.values[i])});
                sources.push_back({tab.layout, &field});
            } else if (earlier->value != tab.values[i]) {
                // If one field gives 5 and a later one 6, the first is found by its write's
                // position. An equal value adds nothing.
                const Source& first =
                    sources[static_cast<std::size_t>(earlier - result.writes.begin())];
                result.conflict = DcfValueConflict{first.layout, first.field, tab.layout, &field};
                result.writes.clear();
                return result;
            }
        }
    }
    return result;
}
