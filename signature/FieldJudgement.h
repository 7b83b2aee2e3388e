#pragma once

#include "FieldRule.h"

#include <cstdint>
#include <string_view>

// Strict judgement of a field's text for the command line: the whole text must be one number the
// field accepts, where the window would quietly convert or reset it.

/// What a field's text comes to when it must stand exactly as given.
enum class FieldVerdict {
    Accepted,    ///< one whole number in the field's range that the field accepts
    NotANumber,  ///< anything but an optional sign and decimal digits, or "0x" and hex digits
    OutOfRange,  ///< a whole number outside the field's range: int32, or 0 to 4294967295
    NotAccepted, ///< a whole number in the field's range that the field does not accept
};

struct FieldJudgement {
    FieldVerdict verdict = FieldVerdict::NotANumber;
    /// The number the text stands for; meaningful when Accepted or NotAccepted.
    std::int64_t value = 0;
};

/// Judges the whole text by the field's rule, without the window's copy of 69 characters, its
/// wrap-around of negative unsigned values or its substitution of values out of range.
FieldJudgement JudgeFieldText(const FieldRule& rule, std::u16string_view text);
/// The same for the text in UTF-8.
FieldJudgement JudgeFieldText(const FieldRule& rule, std::string_view text);
