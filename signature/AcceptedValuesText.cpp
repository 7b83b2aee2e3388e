#include "AcceptedValuesText.h"

#include <cstdio>

std::string NumberText(std::int64_t value) {
    if (value < 0) {
        return std::to_string(value);
    }
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%llX", static_cast<unsigned long long>(value));
    return std::to_string(value) + " (" + hex + ")";
}

std::string DescribeAcceptedValues(const FieldRule& rule) {
    const AcceptedValues& values = rule.accepted;
    switch (values.kind) {
    case Acceptance::Any:
        return rule.conversion == Conversion::Unsigned ? "any value from 0 to 4294967295"
                                                       : "any value";
    case Acceptance::Range:
        return NumberText(values.first) + " to " + NumberText(values.second);
    case Acceptance::RangeOdd:
        return "odd values from " + NumberText(values.first) + " to " + NumberText(values.second);
    case Acceptance::RangeEven:
        return "even values from " + NumberText(values.first) + " to " + NumberText(values.second);
    case Acceptance::OneOf:
        return values.first == values.second
                   ? "only " + NumberText(values.first)
                   : NumberText(values.first) + " or " + NumberText(values.second);
    }
    return {};
}
