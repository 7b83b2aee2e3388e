#include "DcfInteger.h"

#include "DcfText.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view kNodeId = "$NODEID";
/// Far beyond every CANopen integer type, and far from overflowing a sum of a few terms.
constexpr std::int64_t kMagnitudeMax = std::int64_t{1} << 40;

int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
}

std::optional<std::int64_t> Digits(std::string_view digits, int base) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : digits) {
        const int digit = DigitValue(c);
        if (digit >= base) {
            return std::nullopt;
        }
        value = value * base + digit;
        if (value > kMagnitudeMax) {
            return std::nullopt;
        }
    }
    return value;
}

std::optional<std::int64_t> Number(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    std::optional<std::int64_t> magnitude;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        magnitude = Digits(text.substr(2), 16);
    } else if (text.size() > 1 && text.starts_with('0')) {
        magnitude = Digits(text.substr(1), 8);
    } else {
        magnitude = Digits(text, 10);
    }
    if (magnitude && negative) {
        return -*magnitude;
    }
    return magnitude;
}

} // namespace

DcfInteger ParseDcfInteger(std::string_view text, std::optional<int> nodeId) {
    text = TrimBlanks(text);
    if (text.empty()) {
        return {0, DcfIntegerError::Empty};
    }
    DcfInteger result;
    bool more = true;
    while (more) {
        const std::size_t plus = text.find('+');
        more = plus != std::string_view::npos;
        const std::string_view term = TrimBlanks(text.substr(0, plus));
        if (SameName(term, kNodeId)) {
            if (!nodeId) {
                return {0, DcfIntegerError::NoNodeId};
            }
            result.value += *nodeId;
        } else if (const auto number = Number(term)) {
            result.value += *number;
        } else {
            return {0, DcfIntegerError::Malformed};
        }
        // Far out of every type's range already: it stays so, and the sum cannot overflow.
        result.value = std::clamp(result.value, -kMagnitudeMax, kMagnitudeMax);
        text = more ? text.substr(plus + 1) : std::string_view();
    }
    return result;
}
