#include "SignatureRun.h"

#include "JsonText.h"
#include "Utf8.h"
#include "signature/CrcEngine.h"
#include "signature/FieldValue.h"
#include "signature/RecordBuilders.h"

#include <algorithm>
#include <span>

namespace {

/// The edits of one tab, held in memory.
class FieldTexts : public FieldAccess {
public:
    std::u16string GetEditText(std::string_view editName) const override {
        const auto found = std::ranges::find(texts_, editName, &Edit::first);
        return found == texts_.end() ? std::u16string{} : found->second;
    }
    void SetEditText(std::string_view editName, std::u16string_view text) override {
        const auto found = std::ranges::find(texts_, editName, &Edit::first);
        if (found == texts_.end()) {
            texts_.emplace_back(editName, text);
        } else {
            found->second = text;
        }
    }

private:
    using Edit = std::pair<std::string_view, std::u16string>;
    std::vector<Edit> texts_;
};

std::string Number(std::int64_t value) {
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
        return Number(values.first) + " to " + Number(values.second);
    case Acceptance::RangeOdd:
        return "odd values from " + Number(values.first) + " to " + Number(values.second);
    case Acceptance::RangeEven:
        return "even values from " + Number(values.first) + " to " + Number(values.second);
    case Acceptance::OneOf:
        return values.first == values.second
                   ? "only " + Number(values.first)
                   : Number(values.first) + " or " + Number(values.second);
    }
    return {};
}

std::string TextOf(const SignatureRequest& request, const FieldRule& rule) {
    const auto given =
        std::ranges::find(request.texts, &rule, &std::pair<const FieldRule*, std::string>::first);
    return given == request.texts.end() ? ToUtf8(rule.designText) : given->second;
}

std::optional<std::string> StrictViolation(const FieldRule& rule, const std::string& text) {
    const std::u16string wide = ToUtf16(text);
    const FieldConversion conversion =
        rule.conversion == Conversion::Signed ? ConvertSigned(wide) : ConvertUnsigned(wide);
    if (!conversion.wholeText) {
        return "is not a whole number (decimal, or hexadecimal after 0x)";
    }
    if (!conversion.inRange) {
        return "is out of the field's 32-bit range";
    }
    if (!IsAccepted(rule.accepted, conversion.value)) {
        return "is not accepted";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> FindStrictViolation(const SignatureRequest& request) {
    for (const FieldRule& rule : request.layout->fields) {
        const std::string text = TextOf(request, rule);
        if (const auto violation = StrictViolation(rule, text)) {
            return std::string(request.layout->name) + " " + std::string(rule.name) + ": " +
                   Quoted(text) + " " + *violation +
                   "; accepted values: " + DescribeAcceptedValues(rule);
        }
    }
    return std::nullopt;
}

SignatureResult ComputeSignature(const SignatureRequest& request) {
    const SignatureLayout& layout = *request.layout;
    SignatureResult result;
    result.layout = &layout;
    FieldTexts edits;
    for (const FieldRule& rule : layout.fields) {
        const std::string text = TextOf(request, rule);
        const std::u16string wide = ToUtf16(text);
        const std::int64_t value = ConvertField(rule, wide);
        result.fields.push_back({&rule, text, value, IsAccepted(rule.accepted, value)});
        edits.SetEditText(rule.edit, wide);
    }
    ParameterRecord record{};
    const std::size_t length = BuildRecord(edits, layout, record);
    result.record.assign(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length));
    result.signature = ComputeCrc(result.record);
    return result;
}
