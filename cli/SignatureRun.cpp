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

/// A request's texts as the source of a record's values, reporting each field in the result; a
/// strict request stops at the first text its field does not take as given.
class RequestValues : public FieldValueSource {
public:
    RequestValues(const SignatureRequest& request, SignatureResult& result)
        : request_(request), result_(result) {}

    std::optional<std::int64_t> ValueOf(const FieldRule& rule) override {
        text_ = TextOf(request_, rule);
        if (request_.lenient) {
            // The value before the field's test, as the window converts its edit's text.
            return ConvertField(rule, text_);
        }
        const FieldJudgement judgement = JudgeFieldText(rule, text_);
        if (judgement.verdict != FieldVerdict::Accepted) {
            refusal_ = Refuse(*request_.layout, rule, text_, judgement.verdict);
            return std::nullopt;
        }
        // The window reads an accepted value's decimal text back as that value.
        return judgement.value;
    }
    void Stored(const FieldRule& rule, std::int64_t value, bool accepted) override {
        result_.fields.push_back({&rule, text_, value, accepted});
    }

    std::optional<StrictRefusal> TakeRefusal() { return std::move(refusal_); }

private:
    const SignatureRequest& request_;
    SignatureResult& result_;
    std::string_view text_;
    std::optional<StrictRefusal> refusal_;
};

} // namespace

std::optional<StrictRefusal> ComputeSignature(const SignatureRequest& request,
                                              SignatureResult& result) {
    result.layout = request.layout;
    result.fields.clear();
    RequestValues values(request, result);
    if (!BuildRecord(*request.layout, values, result.bytes)) {
        return values.TakeRefusal();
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
