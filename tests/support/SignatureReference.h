#pragma once

// Second, deliberately naive implementations that the tests and the fuzzers hold the program
// against. They are written from the documented rules and the record tables, never from the
// program's code, and include none of its headers: the C library converts, a bitwise loop computes
// the CRC, and the records are laid out byte by byte once more.

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

/// The window converts a copy of at most this many UTF-16 code units.
inline constexpr std::size_t kWindowTextLimit = 69;
inline constexpr long long kSignedMin = INT32_MIN;
inline constexpr long long kSignedMax = INT32_MAX;
inline constexpr long long kUnsignedMax = UINT32_MAX;

/// CRC-16/XMODEM one bit at a time: polynomial 0x1021, register starting at 0, no final XOR.
inline std::uint16_t Crc16(std::span<const std::uint8_t> bytes) {
    unsigned reg = 0;
    for (const std::uint8_t byte : bytes) {
        reg ^= static_cast<unsigned>(byte) << 8;
        for (int bit = 0; bit < 8; ++bit) {
            reg = ((reg & 0x8000) ? (reg << 1) ^ 0x1021 : reg << 1) & 0xFFFF;
        }
    }
    return static_cast<std::uint16_t>(reg);
}

/// wcstoll on the text with the window's choice of base (0 after "0x", else 10); nothing when the
/// number does not fit in a long long.
inline std::optional<long long> LibraryNumber(std::u16string_view text) {
    const std::wstring wide(text.begin(), text.end());
    errno = 0;
    const long long value = std::wcstoll(wide.c_str(), nullptr, text.starts_with(u"0x") ? 0 : 10);
    if (errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

/// What the window's two conversions give: the C library's number on the first 69 code units,
/// cut to 32 bits by the window's range rule.
struct WindowValues {
    long long signedValue = 0;            ///< 0 when out of the int32 range
    long long unsignedValue = UINT32_MAX; ///< a negative value mod 2^32; UINT32_MAX when too large
};

inline WindowValues ConvertLikeWindow(std::u16string_view text) {
    const std::optional<long long> number = LibraryNumber(text.substr(0, kWindowTextLimit));
    WindowValues values;
    if (!number) {
        return values;
    }
    if (*number >= kSignedMin && *number <= kSignedMax) {
        values.signedValue = *number;
    }
    const unsigned long long magnitude =
        *number < 0 ? 0ULL - static_cast<unsigned long long>(*number) : *number;
    if (magnitude <= UINT32_MAX) {
        values.unsignedValue = static_cast<long long>(static_cast<unsigned long long>(*number) &
                                                      static_cast<unsigned long long>(UINT32_MAX));
    }
    return values;
}

/// An optional sign and decimal digits, or "0x" and hexadecimal digits, and nothing else.
inline bool IsStrictNumber(std::u16string_view text) {
    const auto decimal = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    const auto hex = [&](char16_t c) {
        return decimal(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    if (text.starts_with(u"0x")) {
        text.remove_prefix(2);
        return !text.empty() && std::ranges::all_of(text, hex);
    }
    if (text.starts_with(u'+') || text.starts_with(u'-')) {
        text.remove_prefix(1);
    }
    return !text.empty() && std::ranges::all_of(text, decimal);
}

/// How a whole text, of any length, reads when it must stand exactly as given.
struct StrictReading {
    bool isNumber = false; ///< the whole text is one number
    bool inRange = false;  ///< and it lies in the field's own range, without wrap-around
    long long value = 0;   ///< its value when in range
};

inline StrictReading ReadStrictly(std::u16string_view text, bool isUnsigned) {
    StrictReading reading;
    reading.isNumber = IsStrictNumber(text);
    const std::optional<long long> number = LibraryNumber(text);
    if (!reading.isNumber || !number) {
        return reading;
    }
    reading.inRange = isUnsigned ? *number >= 0 && *number <= kUnsignedMax
                                 : *number >= kSignedMin && *number <= kSignedMax;
    reading.value = reading.inRange ? *number : 0;
    return reading;
}

/// A field of a record as its tab's table describes it.
struct Field {
    std::string_view name; ///< on the command line
    std::string_view edit; ///< in the window
    bool isUnsigned;
    bool (*accepts)(long long);
    int offset;
    int width;
    long long defaultValue;
    std::string_view resetText; ///< empty for a field that accepts every value
    std::string_view designText;
};

struct Tab {
    std::string_view name;
    int index;
    std::vector<std::uint8_t> constantRecord; ///< the record with every field at zero
    std::vector<Field> fields;
};

inline bool Always(long long) {
    return true;
}

inline Tab Srdo(std::string_view name, int index, const char* const edits[5],
                std::vector<std::uint8_t> mapping, long long cob1, long long cob2,
                std::string_view cob1Text, std::string_view cob2Text) {
    std::vector<std::uint8_t> record(12, 0);
    record.insert(record.end(), mapping.begin(), mapping.end());
    return Tab{
        name,
        index,
        record,
        {{"direction", edits[0], false, [](long long v) { return v == 0 || v == 1; }, 0, 1, 1,
          "0x01", "0x01"},
         {"refresh-time", edits[1], false, [](long long v) { return v >= 10 && v <= 65535; }, 1, 2,
          25, "0x19", "0x19"},
         {"srvt", edits[2], false, [](long long v) { return v == 20; }, 3, 1, 20, "0x14", "0x14"},
         {"cob-id1", edits[3], false,
          [](long long v) { return v >= 257 && v <= 383 && v % 2 != 0; }, 4, 4, cob1, cob1Text,
          cob1Text},
         {"cob-id2", edits[4], false,
          [](long long v) { return v >= 258 && v <= 384 && v % 2 == 0; }, 8, 4, cob2, cob2Text,
          cob2Text}}};
}

/// SRDO 1, SRDO 2, position and speed configuration.
inline const std::vector<Tab>& Tabs() {
    static const std::vector<Tab> tabs = [] {
        static const char* const srdo1[] = {"Edit1", "Edit2", "Edit29", "Edit3", "Edit4"};
        static const char* const srdo2[] = {"Edit21", "Edit22", "Edit30", "Edit23", "Edit24"};
        const auto direction = [](long long v) { return v == 0 || v == 8; };
        return std::vector<Tab>{
            Srdo("srdo1", 0, srdo1,
                 {0x02, 0x01, 0x20, 0x01, 0x28, 0x61, 0x02, 0x20, 0x01, 0x29, 0x61}, 0x101, 0x102,
                 "0x101", "0x102"),
            Srdo("srdo2", 1, srdo2,
                 {0x02, 0x01, 0x10, 0x01, 0x26, 0x61, 0x02, 0x10, 0x01, 0x27, 0x61}, 0x111, 0x112,
                 "0x111", "0x112"),
            Tab{"position",
                2,
                {0x01, 0x01, 0, 0, 0x01, 0x01, 0, 0, 0, 0},
                {{"direction", "Edit20", false, direction, 2, 2, 0, "0x00", "0x00"},
                 {"preset", "Edit17", true, Always, 6, 4, 0, "", "0x00"}}},
            Tab{"speed",
                3,
                {0x07, 0x01, 0, 0, 0x01, 0x01, 0, 0,    0, 0, 0x04,
                 0,    0x05, 0, 0, 0x06, 0,    0, 0x07, 0, 0},
                {{"direction", "Edit18", false, direction, 2, 2, 0, "0x0000", "0x00"},
                 {"preset", "Edit19", true, Always, 6, 4, 0, "", "0x00"},
                 {"speed-source", "Edit25", false, [](long long v) { return v == 2; }, 11, 1, 2,
                  "0x02", "0x02"},
                 {"integration-time", "Edit26", false,
                  [](long long v) { return v == 100 || v == 200; }, 13, 2, 100, "0x0064", "0x64"},
                 {"multiplier", "Edit27", false, [](long long v) { return v == 1; }, 16, 2, 1,
                  "0x0001", "0x01"},
                 {"divisor", "Edit28", false, [](long long v) { return v == 1; }, 19, 2, 1,
                  "0x0001", "0x01"}}},
        };
    }();
    return tabs;
}

inline const Tab* FindTab(std::string_view name) {
    const auto found = std::ranges::find(Tabs(), name, &Tab::name);
    return found == Tabs().end() ? nullptr : &*found;
}

inline const Field* FindField(const Tab& tab, std::string_view name) {
    const auto found = std::ranges::find(tab.fields, name, &Field::name);
    return found == tab.fields.end() ? nullptr : &*found;
}

/// The value the window converts a field's text to, before its test.
inline long long WindowValue(const Field& field, std::u16string_view text) {
    const WindowValues values = ConvertLikeWindow(text);
    return field.isUnsigned ? values.unsignedValue : values.signedValue;
}

/// The tab's record holding the given value of each field, in field order.
inline std::vector<std::uint8_t> Record(const Tab& tab, std::span<const long long> values) {
    std::vector<std::uint8_t> record = tab.constantRecord;
    for (std::size_t i = 0; i < tab.fields.size(); ++i) {
        for (int byte = 0; byte < tab.fields[i].width; ++byte) {
            record[tab.fields[i].offset + byte] =
                static_cast<std::uint8_t>(values[i] >> (8 * byte));
        }
    }
    return record;
}

/// Valid UTF-8, as a JSON parser hands out strings, in UTF-16.
inline std::u16string Utf16(std::string_view utf8) {
    std::u16string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += 1 + extra;
        if (point < 0x10000) {
            text += static_cast<char16_t>(point);
        } else {
            text += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
    }
    return text;
}

/// UTF-16 in UTF-8, as a request line or an argument holds it; an unpaired surrogate takes the
/// three bytes of its own number, which no decoder accepts.
inline std::string Utf8(std::u16string_view utf16) {
    std::string text;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t point = utf16[i];
        const bool pair = point >= 0xD800 && point <= 0xDBFF && i + 1 < utf16.size() &&
                          utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF;
        if (pair) {
            point = 0x10000 + ((point - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        }
        if (point < 0x80) {
            text += static_cast<char>(point);
        } else if (point < 0x800) {
            text += static_cast<char>(0xC0 | (point >> 6));
            text += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            text += static_cast<char>(0xE0 | (point >> 12));
            text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (point >> 18));
            text += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (point & 0x3F));
        }
    }
    return text;
}

} // namespace reference
