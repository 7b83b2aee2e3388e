#pragma once

#include "CalculationWindow.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

/// Field texts are converted from a copy of at most this many characters (the rest is ignored).
inline constexpr std::size_t kFieldTextLimit = 69;

/// How a field's text became a number: the value and whether the text held nothing else.
struct FieldConversion {
    std::int64_t value = 0;
    /// The text is exactly one number: an optional sign and decimal digits, or "0x" and hex digits.
    bool wholeText = false;
    /// The number lies within the conversion's range, so the value was not substituted.
    bool inRange = true;
};

/// The window's signed conversion: "0x" prefix for hexadecimal, else decimal; out of range gives 0.
FieldConversion ConvertSigned(std::u16string_view text);
/// The unsigned variant: a magnitude above 4294967295 gives 4294967295, a minus sign negates mod
/// 2^32.
FieldConversion ConvertUnsigned(std::u16string_view text);

std::int32_t ReadFieldValue(const FieldAccess& fields, std::string_view editName);
std::uint32_t ReadFieldValueUnsigned(const FieldAccess& fields, std::string_view editName);
