#include "FieldValue.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint64_t kUnsignedMax = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kSignedMax = std::numeric_limits<std::int32_t>::max();
/// Magnitudes are only compared against the 32-bit limits, so counting can stop above them.
constexpr std::uint64_t kSaturated = kUnsignedMax + 1;

bool IsSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

int DigitValue(char16_t c, int base) {
    int digit = base;
    if (c >= u'0' && c <= u'9') {
        digit = c - u'0';
    } else if (c >= u'a' && c <= u'z') {
        digit = c - u'a' + 10;
    } else if (c >= u'A' && c <= u'Z') {
        digit = c - u'A' + 10;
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
ScannedNumber Scan(std::u16string_view text) {
    ScannedNumber number;
    std::size_t pos = 0;
    int base = 10;
    bool leadingSpace = false;
    if (text.starts_with(u"0x")) {
        base = 16;
        pos = 2;
    } else {
        while (pos < text.size() && IsSpace(text[pos])) {
            ++pos;
        }
        leadingSpace = pos > 0;
        if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
            number.negative = text[pos] == u'-';
            ++pos;
        }
    }
    const std::size_t firstDigit = pos;
    for (int digit; pos < text.size() && (digit = DigitValue(text[pos], base)) >= 0; ++pos) {
        number.magnitude = std::min(number.magnitude * base + digit, kSaturated);
    }
    number.wholeText = !leadingSpace && pos > firstDigit && pos == text.size();
    return number;
}

} // namespace

std::int64_t ConvertSigned(std::u16string_view text) {
    const ScannedNumber number = Scan(text.substr(0, kFieldTextLimit));
    const std::uint64_t limit = number.negative ? kSignedMax + 1 : kSignedMax;
    if (number.magnitude > limit) {
        return 0;
    }
    const auto magnitude = static_cast<std::int64_t>(number.magnitude);
    return number.negative ? -magnitude : magnitude;
}

std::int64_t ConvertUnsigned(std::u16string_view text) {
    const ScannedNumber number = Scan(text.substr(0, kFieldTextLimit));
    if (number.magnitude > kUnsignedMax) {
        return static_cast<std::int64_t>(kUnsignedMax);
    }
    const std::uint64_t value =
        number.negative ? (kSaturated - number.magnitude) & kUnsignedMax : number.magnitude;
    return static_cast<std::int64_t>(value);
}

std::optional<std::int64_t> ReadWholeNumber(std::u16string_view text) {
    const ScannedNumber number = Scan(text);
    if (!number.wholeText) {
        return std::nullopt;
    }
    const auto magnitude = static_cast<std::int64_t>(number.magnitude);
    return number.negative ? -magnitude : magnitude;
}

std::int32_t ReadFieldValue(const FieldAccess& fields, std::string_view editName) {
    return static_cast<std::int32_t>(ConvertSigned(fields.GetEditText(editName)));
}

std::uint32_t ReadFieldValueUnsigned(const FieldAccess& fields, std::string_view editName) {
    return static_cast<std::uint32_t>(ConvertUnsigned(fields.GetEditText(editName)));
}
