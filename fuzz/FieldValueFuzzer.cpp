// Field conversion against the C library: the window has always converted with wcstol, so
// ConvertSigned and ConvertUnsigned must give wcstoll's number (on the first kFieldTextLimit
// characters, base 0 after "0x", else base 10) cut to 32 bits by the window's range rule.
//
// Input: the text as UTF-16 code units, two bytes each, low byte first; an odd last byte is
// ignored.

#include "signature/FieldValue.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr std::int64_t kSignedMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kSignedMax = std::numeric_limits<std::int32_t>::max();
constexpr std::uint64_t kUnsignedMax = std::numeric_limits<std::uint32_t>::max();

/// The one edit the conversion reads through FieldAccess.
class OneEdit : public FieldAccess {
public:
    explicit OneEdit(std::u16string text) : text_(std::move(text)) {}
    std::u16string GetEditText(std::string_view) const override { return text_; }
    void SetEditText(std::string_view, std::u16string_view) override {}

private:
    std::u16string text_;
};

/// What each conversion must give, worked out from wcstoll and the written rules alone.
struct Expected {
    std::int64_t signedValue = 0;
    bool signedInRange = false;
    std::int64_t unsignedValue = static_cast<std::int64_t>(kUnsignedMax);
    bool unsignedInRange = false;
    bool wholeText = false;
};

bool IsDecimalDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsHexDigit(char16_t c) {
    return IsDecimalDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

/// An optional sign and decimal digits, or "0x" and hexadecimal digits, and nothing else.
bool IsStrictNumber(std::u16string_view text) {
    if (text.starts_with(u"0x")) {
        text.remove_prefix(2);
        return !text.empty() && std::ranges::all_of(text, IsHexDigit);
    }
    if (text.starts_with(u'+') || text.starts_with(u'-')) {
        text.remove_prefix(1);
    }
    return !text.empty() && std::ranges::all_of(text, IsDecimalDigit);
}

Expected ExpectedFor(std::u16string_view text) {
    text = text.substr(0, kFieldTextLimit);
    const std::wstring wide(text.begin(), text.end());
    errno = 0;
    const long long value = std::wcstoll(wide.c_str(), nullptr, text.starts_with(u"0x") ? 0 : 10);
    const bool overflow = errno == ERANGE;
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;

    Expected expected;
    expected.wholeText = IsStrictNumber(text);
    if (!overflow && value >= kSignedMin && value <= kSignedMax) {
        expected.signedValue = value;
        expected.signedInRange = true;
    }
    if (!overflow && magnitude <= kUnsignedMax) {
        expected.unsignedValue =
            static_cast<std::int64_t>(static_cast<std::uint64_t>(value) & kUnsignedMax);
        expected.unsignedInRange = true;
    }
    return expected;
}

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    }
    const Expected expected = ExpectedFor(text);

    const FieldConversion asSigned = ConvertSigned(text);
    Expect(text, "signed value", asSigned.value, expected.signedValue);
    Expect(text, "signed inRange", asSigned.inRange, expected.signedInRange);
    Expect(text, "signed wholeText", asSigned.wholeText, expected.wholeText);

    const FieldConversion asUnsigned = ConvertUnsigned(text);
    Expect(text, "unsigned value", asUnsigned.value, expected.unsignedValue);
    Expect(text, "unsigned inRange", asUnsigned.inRange, expected.unsignedInRange);
    Expect(text, "unsigned wholeText", asUnsigned.wholeText, expected.wholeText);

    const OneEdit edit(text);
    Expect(text, "ReadFieldValue", ReadFieldValue(edit, "Edit1"),
           static_cast<std::int32_t>(expected.signedValue));
    Expect(text, "ReadFieldValueUnsigned", ReadFieldValueUnsigned(edit, "Edit1"),
           static_cast<std::uint32_t>(expected.unsignedValue));
    return 0;
}
