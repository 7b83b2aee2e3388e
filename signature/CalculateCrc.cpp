#include "CalculateCrc.h"

#include "CrcEngine.h"
#include "RecordBuilders.h"

#include <span>

namespace {

/// Shown in both result labels on the options and information tab.
constexpr std::u16string_view kNoSignature = u"---";

std::size_t BuildTabRecord(CalculationWindow& window, int tab, ParameterRecord& record) {
    switch (tab) {
    case kSrdo1Tab:
        return BuildSrdoRecord(window, 1, record);
    case kSrdo2Tab:
        return BuildSrdoRecord(window, 2, record);
    case kPositionTab:
        return BuildPositionRecord(window, record);
    case kSpeedTab:
        return BuildSpeedRecord(window, record);
    default:
        return 0;
    }
}

} // namespace

std::u16string FormatSignatureHex(std::uint16_t signature) {
    static constexpr std::u16string_view digits = u"0123456789ABCDEF";
    std::u16string text = u"0x";
    for (int shift = 12; shift >= 0; shift -= 4) {
        text += digits[(signature >> shift) & 0xF];
    }
    return text;
}

std::u16string FormatSignatureDec(std::uint16_t signature) {
    std::u16string text(5, u' ');
    auto place = text.rbegin();
    do {
        *place++ = static_cast<char16_t>(u'0' + signature % 10);
        signature /= 10;
    } while (signature != 0);
    return text;
}

void CalculateCrc(CalculationWindow& window) {
    const int tab = window.GetActiveTabIndex();
    ParameterRecord record{};
    const std::size_t length = BuildTabRecord(window, tab, record);
    const std::uint16_t signature = ComputeCrc(std::span(record).first(length));
    if (tab == kOptionsTab) {
        window.SetLabelCaption("Label32", kNoSignature);
        window.SetLabelCaption("Label34", kNoSignature);
        return;
    }
    window.SetLabelCaption("Label32", FormatSignatureHex(signature));
    window.SetLabelCaption("Label34", FormatSignatureDec(signature));
}
