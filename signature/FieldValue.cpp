#include "FieldValue.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace {

constexpr std::uint64_t kUnsignedMax = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kSignedMax = std::numeric_limits<std::int32_t>::max();
/// Magnitudes are only compared against the 32-bit limits, so counting can stop above them.
constexpr std::uint64_t kSaturated = kUnsignedMax + 1;

/// A byte of UTF-8 or a UTF-16 code unit, as a number. Everything the conversions read is ASCII,
/// which both forms write alike; any other character ends the number in either.
template <typename Char> char32_t CodeUnit(Char c) {
    return static_cast<std::make_unsigned_t<Char>>(c);
}

bool IsSpace(char32_t c) {
    return c == U' ' || (c >= U'\t' && c <= U'\r');
}

int DigitValue(char32_t c, int base) {
    int digit = base;
    if (c >= U'0' && c <= U'9') {
        digit = static_cast<int>(c - U'0');
    } else if (c >= U'a' && c <= U'z') {
        digit = static_cast<int>(c - U'a') + 10;
    } else if (c >= U'A' && c <= U'Z') {
        digit = static_cast<int>(c - U'A') + 10;
    }
    return digit < base ? digit : -1;
}

/// A number as read from the text, before the range rule of a conversion is applied.
struct ScannedNumber {
    std::uint64_t magnitude = 0;
    bool negative = false;
    bool wholeText = false;
};

/// Like wcstol with base 0 for texts that open with "0x" and base 10 for all others, over the
/// whole of text.
template <typename Char> ScannedNumber Scan(std::basic_string_view<Char> text) {
    ScannedNumber number;
    std::size_t pos = 0;
    int base = 10;
    bool leadingSpace = false;
    if (text.size() >= 2 && CodeUnit(text[0]) == U'0' && CodeUnit(text[1]) == U'x') {
        base = 16;
        pos = 2;
    } else {
        while (pos < text.size() && IsSpace(CodeUnit(text[pos]))) {
            ++pos;
        }
        leadingSpace = pos > 0;
        if (pos < text.size() && (CodeUnit(text[pos]) == U'+' || CodeUnit(text[pos]) == U'-')) {
            number.negative = CodeUnit(text[pos]) == U'-';
            ++pos;
        }
    }
    const std::size_t firstDigit = pos;
    for (int digit; pos < text.size() && (digit = DigitValue(CodeUnit(text[pos]), base)) >= 0;
         ++pos) {
        number.magnitude = std::min(number.magnitude * base + digit, kSaturated);
    }
    number.wholeText = !leadingSpace && pos > firstDigit && pos == text.size();
    return number;
}

/// The number as the scan of its decimal text gives it.
ScannedNumber Scanned(std::int64_t value) {
    const auto magnitude = static_cast<std::uint64_t>(value);
    return {std::min(value < 0 ? 0 - magnitude : magnitude, kSaturated), value < 0, true};
}

std::int64_t Signed(const ScannedNumber& number) {
    const std::uint64_t limit = number.negative ? kSignedMax + 1 : kSignedMax;
    if (number.magnitude > limit) {
        return 0;
    }
    const auto magnitude = static_cast<std::int64_t>(number.magnitude);
    return number.negative ? -magnitude : magnitude;
}

std::int64_t Unsigned(const ScannedNumber& number) {
    if (number.magnitude > kUnsignedMax) {
        return static_cast<std::int64_t>(kUnsignedMax);
    }
    const std::uint64_t value =
        number.negative ? (kSaturated - number.magnitude) & kUnsignedMax : number.magnitude;
    return static_cast<std::int64_t>(value);
}

template <typename Char>
std::optional<std::int64_t> WholeNumber(std::basic_string_view<Char> text) {
    const ScannedNumber number = Scan(text);
    if (!number.wholeText) {
        return std::nullopt;
    }
    const auto magnitude = static_cast<std::int64_t>(number.magnitude);
    return number.negative ? -magnitude : magnitude;
}

} // namespace

std::int64_t ConvertSigned(std::u16string_view text) {
    return Signed(Scan(text.substr(0, kFieldTextLimit)));
}

std::int64_t ConvertSigned(std::string_view text) {
    return Signed(Scan(text.substr(0, kFieldTextLimit)));
}

std::int64_t ConvertSigned(std::int64_t number) {
    return Signed(Scanned(number));
}

std::int64_t ConvertUnsigned(std::u16string_view text) {
    return Unsigned(Scan(text.substr(0, kFieldTextLimit)));
}

std::int64_t ConvertUnsigned(std::string_view text) {
    return Unsigned(Scan(text.substr(0, kFieldTextLimit)));
}

std::int64_t ConvertUnsigned(std::int64_t number) {
    return Unsigned(Scanned(number));
}

std::optional<std::int64_t> ReadWholeNumber(std::u16string_view text) {
    return WholeNumber(text);
}

std::optional<std::int64_t> ReadWholeNumber(std::string_view text) {
    return WholeNumber(text);
}

std::int32_t ReadFieldValue(const FieldAccess& fields, std::string_view editName) {
    return static_cast<std::int32_t>(ConvertSigned(fields.GetEditText(editName)));
}

std::uint32_t ReadFieldValueUnsigned(const FieldAccess& fields, std::string_view editName) {
    return static_cast<std::uint32_t>(ConvertUnsigned(fields.GetEditText(editName)));
}
