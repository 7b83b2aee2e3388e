#include "SignatureRun.h"

#include "JsonText.h"
#include "Utf8.h"
#include "signature/AcceptedValuesText.h"
#include "signature/CrcEngine.h"
#include "signature/FieldJudgement.h"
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

std::string TextOf(const SignatureRequest& request, const FieldRule& rule) {
    const auto given =
        std::ranges::find(request.texts, &rule, &std::pair<const FieldRule*, std::string>::first);
    return given == request.texts.end() ? ToUtf8(rule.designText) : given->second;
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

StrictRefusal Refuse(const SignatureLayout& layout, const FieldRule& rule, const std::string& text,
                     FieldVerdict verdict) {
    return {std::string(layout.name) + " " + std::string(rule.name) + ": " + Quoted(text) + " " +
            std::string(Reason(verdict)) + "; accepted values: " + DescribeAcceptedValues(rule)};
}

/// Takes the text as the window does: its value before the field's test, and the text itself in
/// the edit.
void TakeAsWindow(const FieldRule& rule, const std::string& text, SignatureResult& result,
                  FieldTexts& edits) {
    const std::u16string wide = ToUtf16(text);
    const std::int64_t value = ConvertField(rule, wide);
    result.fields.push_back({&rule, text, value, IsAccepted(rule.accepted, value)});
    edits.SetEditText(rule.edit, wide);
}

/// Takes the whole text only when its field accepts it as given. The window reads an accepted
/// value's decimal text back as that value, so the record is built the one way in both modes.
FieldVerdict TakeStrictly(const FieldRule& rule, const std::string& text, SignatureResult& result,
                          FieldTexts& edits) {
    const FieldJudgement judgement = JudgeFieldText(rule, ToUtf16(text));
    if (judgement.verdict == FieldVerdict::Accepted) {
        result.fields.push_back({&rule, text, judgement.value, true});
        edits.SetEditText(rule.edit, ToUtf16(std::to_string(judgement.value)));
    }
    return judgement.verdict;
}

} // namespace

std::variant<SignatureResult, StrictRefusal> ComputeSignature(const SignatureRequest& request) {
    const SignatureLayout& layout = *request.layout;
    SignatureResult result;
    result.layout = &layout;
    FieldTexts edits;
    for (const FieldRule& rule : layout.fields) {
        const std::string text = TextOf(request, rule);
        if (request.lenient) {
            TakeAsWindow(rule, text, result, edits);
        } else if (const FieldVerdict verdict = TakeStrictly(rule, text, result, edits);
                   verdict != FieldVerdict::Accepted) {
            return Refuse(layout, rule, text, verdict);
        }
    }
    ParameterRecord record{};
    const std::size_t length = BuildRecord(edits, layout, record);
    result.record.assign(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length));
    result.signature = ComputeCrc(result.record);
    return result;
}
