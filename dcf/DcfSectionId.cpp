#include "DcfSectionId.h"

#include "common/IniText.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

constexpr std::string_view kSubMarker = "sub";
constexpr std::string_view kValuesMarker = "value";
constexpr std::size_t kIndexDigitsMax = 4;
constexpr std::size_t kSubDigitsMax = 2;

/// "sub" or "value" in any letter case, as section names spell the parts after the index.
bool IsWord(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (LowerAscii(text[i]) != lowerWord[i]) {
            return false;
        }
    }
    return true;
}

/// The value of each hexadecimal digit, -1 for every other byte.
constexpr std::array<std::int8_t, 256> kHexDigits = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int digit = 0; digit < 16; ++digit) {
        values["0123456789abcdef"[digit]] = static_cast<std::int8_t>(digit);
        values["0123456789ABCDEF"[digit]] = static_cast<std::int8_t>(digit);
    }
    return values;
}();

int HexDigit(char c) {
    return kHexDigits[static_cast<unsigned char>(c)];
}

/// The sub-index that the part after the index ("sub5", "SUB1A") stands for.
std::optional<std::uint8_t> SubIndexOf(std::string_view rest) {
    const std::size_t subDigits = rest.size() - std::min(rest.size(), kSubMarker.size());
    if (subDigits == 0 || subDigits > kSubDigitsMax ||
        !IsWord(rest.substr(0, kSubMarker.size()), kSubMarker)) {
        return std::nullopt;
    }
    int sub = 0;
    for (const char c : rest.substr(kSubMarker.size())) {
        const int digit = HexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        sub = sub * 16 + digit;
    }
    return static_cast<std::uint8_t>(sub);
}

} // namespace

std::optional<DcfSectionId> ParseSectionId(std::string_view name) {
    // Called for every section of files with hundreds of thousands: each byte is looked at once.
    std::size_t at = 0;
    std::uint32_t index = 0;
    for (int digit = 0;
         at < name.size() && at <= kIndexDigitsMax && (digit = HexDigit(name[at])) >= 0; ++at) {
        index = index * 16 + static_cast<std::uint32_t>(digit);
    }
    if (at == 0 || at > kIndexDigitsMax) {
        return std::nullopt;
    }
    const auto object = static_cast<std::uint16_t>(index);
    const std::string_view rest = name.substr(at);
    if (rest.empty()) {
        return DcfSectionId{DcfSectionId::Kind::Object, object, 0};
    }
    if (IsWord(rest, kValuesMarker)) {
        return DcfSectionId{DcfSectionId::Kind::CompactValues, object, 0};
    }
    const std::optional<std::uint8_t> sub = SubIndexOf(rest);
    if (!sub) {
        return std::nullopt;
    }
    return DcfSectionId{DcfSectionId::Kind::SubObject, object, *sub};
}
