#include "SignatureRun.h"

#include "JsonText.h"
#include "Utf8.h"
#include "signature/AcceptedValuesText.h"
#include "signature/CrcEngine.h"
#include "signature/FieldJudgement.h"
#include "signature/RecordBuilders.h"

#include <algorithm>
#include <array>

namespace {

/// The fields' design-time texts in UTF-8, as a request gives its texts, by tab and field.
std::string_view DesignText(const SignatureLayout& layout, const FieldRule& rule) {
    static const auto texts = [] {
        std::array<std::vector<std::string>, kSignatureCount> byTab;
        for (std::size_t tab = 0; tab < kSignatureCount; ++tab) {
            for (const FieldRule& field : SignatureLayouts[tab].fields) {
                byTab[tab].push_back(ToUtf8(field.designText));
            }
        }
        return byTab;
    }();
    return texts[static_cast<std::size_t>(&layout - SignatureLayouts.data())]
                [static_cast<std::size_t>(&rule - layout.fields.data())];
}

std::string_view TextOf(const SignatureRequest& request, const FieldRule& rule) {
    const auto given = std::ranges::find(request.texts, &rule,
                                         &std::pair<const FieldRule*, std::string_view>::first);
    return given == request.texts.end() ? DesignText(*request.layout, rule) : given->second;
}

std::string_view Reason(FieldVerdict verdict) {
    if (verdict == FieldVerdict::NotANumber) {
        return "is not a whole number (decimal, or hexadecimal after 0x)";
    }
    if (verdict == FieldVerdict::OutOfRange) {
        return "is out of the field's 32-bit range";
    }
    return "is not accepted";
}

StrictRefusal Refuse(const SignatureLayout& layout, const FieldRule& rule, std::string_view text,
                     FieldVerdict verdict) {
    return {std::string(layout.name) + " " + std::string(rule.name) + ": " + Quoted(text) + " " +
            std::string(Reason(verdict)) + "; accepted values: " + DescribeAcceptedValues(rule)};
}

} // namespace

std::optional<StrictRefusal> ComputeSignature(const SignatureRequest& request,
                                              SignatureResult& result) {
    const SignatureLayout& layout = *request.layout;
    result.layout = &layout;
    result.fields.clear();
    WriteRecordConstants(layout, result.bytes);
    for (const FieldRule& rule : layout.fields) {
        const std::string_view text = TextOf(request, rule);
        std::int64_t value = 0;
        if (request.lenient) {
            // The value before the field's test, as the window converts its edit's text.
            value = ConvertField(rule, text);
        } else if (const FieldJudgement judgement = JudgeFieldText(rule, text);
                   judgement.verdict == FieldVerdict::Accepted) {
            // The window reads an accepted value's decimal text back as that value.
            value = judgement.value;
        } else {
            return Refuse(layout, rule, text, judgement.verdict);
        }
        const bool accepted = StoreFieldValue(rule, value, result.bytes);
        result.fields.push_back({&rule, text, value, accepted});
    }
    result.signature = ComputeCrc(result.Record());
    return std::nullopt;
}

std::variant<SignatureResult, StrictRefusal> ComputeSignature(const SignatureRequest& request) {
    SignatureResult result;
    if (std::optional<StrictRefusal> refusal = ComputeSignature(request, result)) {
        return std::move(*refusal);
    }
    return result;
}
