/*
 * Applies a field's rule in two steps: ConvertField or ConvertFieldNumber turns a text or number
 * into a value of the 32-bit range, and StoreFieldValue tests that value with IsAccepted and
 * writes it, or the default, into the record.
 */
#include "FieldRule.h"

#include "FieldValue.h"

bool IsAccepted(const AcceptedValues& accepted, std::int64_t value) {
    const bool inRange = value >= accepted.first && value <= accepted.second;
    // Compared with 0 rather than 1 because the remainder of a negative odd value is -1.
    const bool odd = value % 2 != 0;
    switch (accepted.kind) {
    case Acceptance::Any:
        return true;
    case Acceptance::Range:
        return inRange;
    case Acceptance::RangeOdd:
        return inRange && odd;
    case Acceptance::RangeEven:
        return inRange && !odd;
    case Acceptance::OneOf:
        return value == accepted.first || value == accepted.second;
    }
    return false;
}

std::int64_t ConvertField(const FieldRule& rule, std::u16string_view text) {
    return rule.conversion == Conversion::Signed ? ConvertSigned(text) : ConvertUnsigned(text);
}

std::int64_t ConvertField(const FieldRule& rule, std::string_view text) {
    return rule.conversion == Conversion::Signed ? ConvertSigned(text) : ConvertUnsigned(text);
}

std::int64_t ConvertFieldNumber(const FieldRule& rule, std::int64_t number) {
    return rule.conversion == Conversion::Signed ? ConvertSigned(number) : ConvertUnsigned(number);
}

bool StoreFieldValue(const FieldRule& rule, std::int64_t value, ParameterRecord& record) {
    const bool accepted = IsAccepted(rule.accepted, value);
    // An integration time of 150 is neither 100 nor 200, so the default 100 is written, as the
    // bytes 64 00 in hex.
    WriteLittleEndian(record, rule.offset, rule.width,
                      static_cast<std::uint64_t>(accepted ? value : rule.defaultValue));
    return accepted;
}
