/*
 * Joins a check's values with the entries they belong to. CoveredValues takes them from the
 * sensor's layout where the check has one, else from the SRDO's own parameters, and sorts either
 * list by entry.
 */
#include "DcfCovered.h"

#include "DcfSrdoCheck.h"

#include <algorithm>
#include <utility>

namespace {

std::vector<CoveredValue> SensorValues(const DcfSignatureCheck& check) {
    std::vector<CoveredValue> values;
    const SignatureLayout& layout = *check.layout;
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const FieldRule& field = layout.fields[i];
        // A check with fewer values than the layout has fields leaves the rest without a number.
        // The result points at the layout's field.
        values.push_back({field.entry, i < check.values.size() ? check.values[i] : std::nullopt,
                          field.width, field.name, &field, false});
    }
    for (const RecordConstant& constant : layout.constants) {
        // A constant that mirrors no entry has nothing to list.
        if (constant.mirrors) {
            values.push_back(
                {*constant.mirrors, constant.value, constant.width, {}, nullptr, true});
        }
    }
    return values;
}

std::vector<CoveredValue> SrdoValues(const DcfSignatureCheck& check) {
    std::vector<CoveredValue> values;
    for (const SrdoCheckValue& value : SrdoCheckValues(check)) {
        values.push_back({value.entry, value.value, value.width, value.name, nullptr, false});
    }
    return values;
}

} // namespace

std::vector<CoveredValue> CoveredValues(const DcfSignatureCheck& check) {
    std::vector<CoveredValue> values =
        check.layout != nullptr ? SensorValues(check) : SrdoValues(check);
    // Stable, so values of the same entry keep their order, fields ahead of constants.
    std::ranges::stable_sort(values, [](const CoveredValue& a, const CoveredValue& b) {
        return std::pair(a.entry.index, a.entry.sub) < std::pair(b.entry.index, b.entry.sub);
    });
    return values;
}
