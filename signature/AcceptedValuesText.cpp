/*
 * Turns a field's acceptance rule into a message in the chosen language: the rule's kind picks the
 * message, and its two numbers, already formatted as text, go along as arguments.
 */
#include "AcceptedValuesText.h"

#include "NumberText.h"

#include <cstdio>

std::string DescribeAcceptedValues(const FieldRule& rule, Language language) {
    return DescribeAcceptedValues(rule.accepted, rule.conversion, language);
}

std::string DescribeAcceptedValues(const AcceptedValues& values, Conversion conversion,
                                   Language language) {
    const std::string first = NumberText(values.first);
    const std::string second = NumberText(values.second);
    const auto say = [&](Message message) { return Say(message, language, {first, second}); };
    switch (values.kind) {
    case Acceptance::Any:
        return say(conversion == Conversion::Unsigned ? Message::AnyUnsigned : Message::AnyValue);
    case Acceptance::Range:
        return say(Message::ValueRange);
    case Acceptance::RangeOdd:
        return say(Message::OddRange);
    case Acceptance::RangeEven:
        return say(Message::EvenRange);
    case Acceptance::OneOf:
        // Two equal values are one choice: 5 and 5 gives the message for a single value, 5 and 7
        // the one for either.
        return say(values.first == values.second ? Message::OnlyValue : Message::EitherValue);
    }
    return {};
}
