#pragma once

#include "CalculationWindow.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The window's conversion of a field's text to a number (its first 69 characters, decimal or "0x"
// hex, values out of range replaced), on UTF-16 and UTF-8, and the strict reading of a whole text.
// FieldRule and FieldJudgement build on it.

/// Field texts are converted from a copy of at most this many characters (the rest is ignored).
inline constexpr std::size_t kFieldTextLimit = 69;

/// The window's signed conversion of the first kFieldTextLimit characters: "0x" prefix for
/// hexadecimal, else decimal after optional blanks and sign; reading stops at the first other
/// character; out of range gives 0.
std::int64_t ConvertSigned(std::u16string_view text);
/// The unsigned variant: a magnitude above 4294967295 gives 4294967295, a minus sign negates mod
/// 2^32.
std::int64_t ConvertUnsigned(std::u16string_view text);

/// The number the whole text stands for, however long, when it is exactly an optional sign and
/// decimal digits, or "0x" and hexadecimal digits; nothing otherwise. A magnitude above 2^32 is
/// given as 2^32, which lies outside every field's range as the true number does.
std::optional<std::int64_t> ReadWholeNumber(std::u16string_view text);

// The same three on a text in UTF-8, as the command line gets it. A number is ASCII, written alike
// in both forms, and reading stops at the first other character: the first kFieldTextLimit bytes
// give the number that the first kFieldTextLimit UTF-16 code units of the same text give.
std::int64_t ConvertSigned(std::string_view text);
std::int64_t ConvertUnsigned(std::string_view text);
std::optional<std::int64_t> ReadWholeNumber(std::string_view text);

// The same two conversions on a number as its decimal text gives it.
std::int64_t ConvertSigned(std::int64_t number);
std::int64_t ConvertUnsigned(std::int64_t number);

std::int32_t ReadFieldValue(const FieldAccess& fields, std::string_view editName);
std::uint32_t ReadFieldValueUnsigned(const FieldAccess& fields, std::string_view editName);
