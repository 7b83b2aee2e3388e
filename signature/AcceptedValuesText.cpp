#include "AcceptedValuesText.h"

#include "NumberText.h"

#include <cstdio>

std::string DescribeAcceptedValues(const FieldRule& rule, MessageLanguage language) {
    return DescribeAcceptedValues(rule.accepted, rule.conversion, language);
}

std::string DescribeAcceptedValues(const AcceptedValues& values, Conversion conversion,
                                   MessageLanguage language) {
    const auto say = [language](std::string_view english, std::string_view german) {
        return std::string(InLanguage(language, english, german));
    };
    const std::string first = NumberText(values.first);
    const std::string second = NumberText(values.second);
    switch (values.kind) {
    case Acceptance::Any:
        return conversion == Conversion::Unsigned
                   ? say("any value from 0 to 4294967295", "jeder Wert von 0 bis 4294967295")
                   : say("any value", "jeder Wert");
    case Acceptance::Range:
        return first + say(" to ", " bis ") + second;
    case Acceptance::RangeOdd:
        return say("odd values from ", "ungerade Werte von ") + first + say(" to ", " bis ") +
               second;
    case Acceptance::RangeEven:
        return say("even values from ", "gerade Werte von ") + first + say(" to ", " bis ") +
               second;
    case Acceptance::OneOf:
        return values.first == values.second ? say("only ", "nur ") + first
                                             : first + say(" or ", " oder ") + second;
    }
    return {};
}
