/*
 * Runs one calculation from window to labels: the active tab picks a layout, BuildRecord fills a
 * record by it, ComputeCrc runs over the filled bytes, and the result is shown in hexadecimal and
 * decimal. The options tab leaves early with a placeholder in both labels.
 */
#include "CalculateCrc.h"

#include "CrcEngine.h"
#include "RecordBuilders.h"

#include <span>

namespace {

/// Shown in both result labels on the options and information tab.
constexpr std::u16string_view kNoSignature = u"---";

} // namespace

std::u16string FormatSignatureHex(std::uint16_t signature) {
    static constexpr std::u16string_view digits = u"0123456789ABCDEF";
    std::u16string text = u"0x";
    for (int shift = 12; shift >= 0; shift -= 4) {
        text += digits[(signature >> shift) & 0xF];
    }
    return text;
}

// Digits are written from the right, so a shorter number keeps spaces in front: 42 becomes three
// spaces and "42". Five places hold the largest value, 65535.
std::u16string FormatSignatureDec(std::uint16_t signature) {
    std::u16string text(5, u' ');
    auto place = text.rbegin();
    // The test comes after the digit, so that 0 still shows one "0".
    do {
        *place++ = static_cast<char16_t>(u'0' + signature % 10);
        signature /= 10;
    } while (signature != 0);
    return text;
}

void CalculateCrc(CalculationWindow& window) {
    const int tab = window.GetActiveTabIndex();
    if (tab == kOptionsTab) {
        window.SetLabelCaption(kHexResultLabel, kNoSignature);
        window.SetLabelCaption(kDecResultLabel, kNoSignature);
        return;
    }
    // A tab without a record (none selected) shows the signature of no bytes.
    ParameterRecord record{};
    const SignatureLayout* layout = FindLayoutByTab(tab);
    const std::size_t length = layout == nullptr ? 0 : BuildRecord(window, *layout, record);
    // Bytes past the record's length must stay out, since even zeros would change the signature.
    const std::uint16_t signature = ComputeCrc(std::span(record).first(length));
    window.SetLabelCaption(kHexResultLabel, FormatSignatureHex(signature));
    window.SetLabelCaption(kDecResultLabel, FormatSignatureDec(signature));
}
