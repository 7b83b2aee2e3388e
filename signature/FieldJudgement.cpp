/*
 * Judges a field's text strictly: the whole text must read as a number, which must lie in the
 * range of the field's conversion and then be one the rule accepts; the first step that fails
 * gives the verdict.
 */
#include "FieldJudgement.h"

#include "FieldValue.h"

#include <limits>

namespace {

bool InFieldRange(Conversion conversion, std::int64_t value) {
    if (conversion == Conversion::Unsigned) {
        return value >= 0 && value <= std::numeric_limits<std::uint32_t>::max();
    }
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

/// The verdict on the number a whole text stands for, or on a text that stands for none.
FieldJudgement Judge(const FieldRule& rule, std::optional<std::int64_t> number) {
    if (!number) {
        return {FieldVerdict::NotANumber, 0};
    }
    // Tested before IsAccepted, since a field that accepts any value would otherwise accept
    // 4294967296.
    if (!InFieldRange(rule.conversion, *number)) {
        // The reading stops counting at 2^32, so 5000000000 is returned here as 4294967296.
        return {FieldVerdict::OutOfRange, *number};
    }
    const bool accepted = IsAccepted(rule.accepted, *number);
    return {accepted ? FieldVerdict::Accepted : FieldVerdict::NotAccepted, *number};
}

} // namespace

FieldJudgement JudgeFieldText(const FieldRule& rule, std::u16string_view text) {
    return Judge(rule, ReadWholeNumber(text));
}

FieldJudgement JudgeFieldText(const FieldRule& rule, std::string_view text) {
    return Judge(rule, ReadWholeNumber(text));
}
