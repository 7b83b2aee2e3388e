/*
 * Reads the text of a configuration value as a 64-bit integer, and writes a changed value back in
 * the form of the text it replaces. ParseDcfInteger tries a plain number first and a node-ID sum
 * second, so a missing node-ID matters only to a sum. NodeIdFormulaLike lets NodeIdOffset decide
 * whether a text is such a sum, then cuts it again at the same place to reuse its spelling. A part
 * that cannot be read travels up as an empty optional, which ParseDcfInteger turns into an error
 * code.
 */
#include "DcfInteger.h"

#include "common/IniText.h"
#include "signature/NumberText.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view kNodeId = "$NODEID";
/// Far beyond every CANopen integer type, and far from overflowing a sum with the node-ID.
constexpr std::int64_t kMagnitudeMax = std::int64_t{1} << 40;

// The 99 for any other character is above every base used here, so the one comparison in Digits
// refuses both non-digits and digits too large for the base, such as '8' in octal.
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
        // Makes a bare "0x" or a lone sign malformed instead of 0.
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : digits) {
        const int digit = DigitValue(c);
        if (digit >= base) {
            return std::nullopt;
        }
        value = value * base + digit;
        // Checked after each digit, so value is at most 2^40 before a step and the multiplication
        // by 16 cannot overflow.
        if (value > kMagnitudeMax) {
            return std::nullopt;
        }
    }
    return value;
}

/// An integer in decimal, "0x" hexadecimal or octal with a leading 0, after a sign if withSign.
std::optional<std::int64_t> Number(std::string_view text, bool withSign) {
    // One sign is taken off at most; a second one, as in "--5", reaches Digits and fails there.
    const bool negative = withSign && text.starts_with('-');
    if (negative || (withSign && text.starts_with('+'))) {
        text.remove_prefix(1);
    }
    std::optional<std::int64_t> magnitude;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        magnitude = Digits(text.substr(2), 16);
    } else if (text.size() > 1 && text.starts_with('0')) {
        // A lone "0" goes to the decimal branch, since cutting its 0 off would leave no digits.
        // "017" gives 15, and "08" is refused, not read as decimal.
        magnitude = Digits(text.substr(1), 8);
    } else {
        magnitude = Digits(text, 10);
    }
    if (magnitude && negative) {
        return -*magnitude;
    }
    return magnitude;
}

std::size_t FindNodeId(std::string_view text) {
    for (std::size_t at = text.find('$'); at != std::string_view::npos;
         at = text.find('$', at + 1)) {
        // A '$' that does not begin the name is passed over, and the search goes on behind it.
        if (SameName(text.substr(at, kNodeId.size()), kNodeId)) {
            return at;
        }
    }
    return std::string_view::npos;
}

/// What a sum adds to the node-ID: "$NODEID", "$NODEID+n", "$NODEID-n" or "n+$NODEID", the only
/// sums configuration files define; nothing for any other text.
std::optional<std::int64_t> NodeIdOffset(std::string_view text) {
    const std::size_t at = FindNodeId(text);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view before = TrimBlanks(text.substr(0, at));
    const std::string_view after = TrimBlanks(text.substr(at + kNodeId.size()));
    if (before.empty() && after.empty()) {
        return 0;
    }
    if (before.empty() && (after.starts_with('+') || after.starts_with('-'))) {
        // The sign is handled here and the number read without one, so "$NODEID+-1" is malformed
        // while "$NODEID - 16" gives -16.
        const auto number = Number(TrimBlanks(after.substr(1)), false);
        return number && after.starts_with('-') ? -*number : number;
    }
    if (after.empty() && before.ends_with('+')) {
        // The number in front may carry its own sign: "-1+$NODEID" gives -1.
        return Number(TrimBlanks(before.substr(0, before.size() - 1)), true);
    }
    return std::nullopt;
}

/// A formula's added number as that formula writes its own: hexadecimal after "0x", or decimal.
std::string OffsetText(std::int64_t offset, std::string_view formulaNumber) {
    const std::string_view digits = TrimBlanks(formulaNumber);
    return digits.starts_with("0x") || digits.starts_with("0X") ? HexText(offset)
                                                                : std::to_string(offset);
}

} // namespace

std::optional<std::string> NodeIdFormulaLike(std::string_view formula, std::int64_t value,
                                             int nodeId) {
    formula = TrimBlanks(formula);
    // Everything below relies on this test: the name is present, text before it ends with '+', and
    // text after it starts with a sign, so cutting off one character leaves the number.
    if (!NodeIdOffset(formula)) {
        return std::nullopt;
    }
    const std::size_t at = FindNodeId(formula);
    const std::string token(formula.substr(at, kNodeId.size()));
    const std::string_view before = TrimBlanks(formula.substr(0, at));
    const std::string_view after = TrimBlanks(formula.substr(at + kNodeId.size()));
    const std::int64_t offset = value - nodeId;
    const std::string_view number = before.empty()
                                        ? (after.empty() ? std::string_view() : after.substr(1))
                                        : before.substr(0, before.size() - 1);
    if (offset == 0 && after.empty() && before.empty()) {
        return token;
    }
    // A negative offset cannot stand in front of the '+', so it moves behind the name:
    // "10+$NODEID" with value 3 at node 5 has offset -2 and becomes "$NODEID-2".
    if (!before.empty() && offset >= 0) {
        return OffsetText(offset, number) + "+" + token;
    }
    // A bare "$NODEID" has no number to imitate, so "0x" stands in and makes the new one
    // hexadecimal.
    const std::string magnitude =
        OffsetText(offset < 0 ? -offset : offset, number.empty() ? std::string_view("0x") : number);
    return token + (offset < 0 ? "-" : "+") + magnitude;
}

std::optional<std::string> DecimalLike(std::string_view text, std::int64_t value) {
    text = TrimBlanks(text);
    // The sign says nothing about the base, and the new value brings its own.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    const bool decimal =
        !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
    // A leading 0 writes octal; a lone 0, a placeholder in many files, says no form.
    if (!decimal || text.front() == '0') {
        return std::nullopt;
    }
    return std::to_string(value);
}

DcfInteger ParseDcfInteger(std::string_view text, std::optional<int> nodeId) {
    text = TrimBlanks(text);
    if (text.empty()) {
        return {0, DcfIntegerError::Empty};
    }
    if (const auto number = Number(text, true)) {
        return {*number, DcfIntegerError::None};
    }
    const std::optional<std::int64_t> offset = NodeIdOffset(text);
    if (!offset) {
        return {0, DcfIntegerError::Malformed};
    }
    if (!nodeId) {
        return {0, DcfIntegerError::NoNodeId};
    }
    // The sum is not held to any data type's range and may be negative: "$NODEID-10" at node 5
    // gives -5.
    return {*nodeId + *offset, DcfIntegerError::None};
}
