// Field conversion and judgement against the reference model of tests/support. The window has
// always converted with wcstol, so ConvertSigned and ConvertUnsigned must give wcstoll's number on
// the first 69 characters (base 0 after "0x", else base 10) cut to 32 bits by the window's range
// rule. JudgeFieldText must read the whole text, of any length, for every field: one number or
// not, in the field's own range or not, accepted or not, and its value. The same text in UTF-8, as
// the command line gets it, must convert and be judged alike.
//
// Input: the text as UTF-16 code units, two bytes each, low byte first; an odd last byte is
// ignored.

#include "signature/FieldJudgement.h"
#include "signature/FieldValue.h"
#include "signature/SignatureLayouts.h"
#include "support/SignatureReference.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace {

/// The one edit the conversion reads through FieldAccess.
class OneEdit : public FieldAccess {
public:
    explicit OneEdit(std::u16string text) : text_(std::move(text)) {}
    std::u16string GetEditText(std::string_view) const override { return text_; }
    void SetEditText(std::string_view, std::u16string_view) override {}

private:
    std::u16string text_;
};

void Report(std::u16string_view text, const char* what, long long got, long long wanted) {
    std::fprintf(stderr, "%s: got %lld, expected %lld; text of %zu code units:", what, got, wanted,
                 text.size());
    for (const char16_t c : text) {
        std::fprintf(stderr, " %04X", static_cast<unsigned>(c));
    }
    std::fprintf(stderr, "\n");
    __builtin_trap();
}

void Expect(std::u16string_view text, const char* what, long long got, long long wanted) {
    if (got != wanted) {
        Report(text, what, got, wanted);
    }
}

void CheckWindowConversions(const std::u16string& text) {
    const reference::WindowValues expected = reference::ConvertLikeWindow(text);
    Expect(text, "ConvertSigned", ConvertSigned(text), expected.signedValue);
    Expect(text, "ConvertUnsigned", ConvertUnsigned(text), expected.unsignedValue);
    const std::string bytes = reference::Utf8(text);
    Expect(text, "ConvertSigned of UTF-8", ConvertSigned(bytes), expected.signedValue);
    Expect(text, "ConvertUnsigned of UTF-8", ConvertUnsigned(bytes), expected.unsignedValue);
    const OneEdit edit(text);
    Expect(text, "ReadFieldValue", ReadFieldValue(edit, "Edit1"),
           static_cast<std::int32_t>(expected.signedValue));
    Expect(text, "ReadFieldValueUnsigned", ReadFieldValueUnsigned(edit, "Edit1"),
           static_cast<std::uint32_t>(expected.unsignedValue));
}

FieldVerdict ExpectedVerdict(const reference::Field& field,
                             const reference::StrictReading& reading) {
    if (!reading.isNumber) {
        return FieldVerdict::NotANumber;
    }
    if (!reading.inRange) {
        return FieldVerdict::OutOfRange;
    }
    return field.accepts(reading.value) ? FieldVerdict::Accepted : FieldVerdict::NotAccepted;
}

void CheckJudgements(const std::u16string& text) {
    for (const reference::Tab& tab : reference::Tabs()) {
        for (const reference::Field& field : tab.fields) {
            const FieldRule& rule = *FindField(*FindLayoutByName(tab.name), field.name);
            const reference::StrictReading reading =
                reference::ReadStrictly(text, field.isUnsigned);
            for (const FieldJudgement judgement :
                 {JudgeFieldText(rule, text), JudgeFieldText(rule, reference::Utf8(text))}) {
                Expect(text, "JudgeFieldText verdict", static_cast<int>(judgement.verdict),
                       static_cast<int>(ExpectedVerdict(field, reading)));
                if (reading.inRange) {
                    Expect(text, "JudgeFieldText value", judgement.value, reading.value);
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    }
    CheckWindowConversions(text);
    CheckJudgements(text);
    return 0;
}
