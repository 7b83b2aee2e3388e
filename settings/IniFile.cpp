#include "IniFile.h"

#include "SafeFile.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

/// The platform's text for a refused write; %s stands for the full path.
constexpr std::string_view kCannotWriteText = "In %s kann nicht geschrieben werden";

#ifdef _WIN32
constexpr std::string_view kNativeLineEnd = "\r\n";
#else
constexpr std::string_view kNativeLineEnd = "\n";
#endif

/// Editors that save "UTF-8 with signature" put this before the first section.
constexpr std::string_view kUtf8Signature = "\xEF\xBB\xBF";

constexpr std::uint64_t kDecimalMax = 2147483647;
/// Hexadecimal values are 32-bit patterns, so eight digits after the leading zeros at most.
constexpr std::size_t kHexDigitsMax = 8;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, AsciiLower, AsciiLower);
}

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

EIniFileException CannotWrite(const std::filesystem::path& path) {
    std::string message(kCannotWriteText);
    message.replace(message.find("%s"), 2, Utf8(path));
    return EIniFileException(std::move(message));
}

/// One line of the file: its text without the line end, and where the next line begins.
struct Line {
    std::string_view text;
    std::size_t end = 0;
};

/// The next line from offset on; a "\r" just before the "\n" belongs to the line end.
Line LineAt(std::string_view content, std::size_t offset) {
    const std::size_t newLine = content.find('\n', offset);
    Line line{content.substr(offset, newLine - offset),
              newLine == std::string_view::npos ? content.size() : newLine + 1};
    if (newLine != std::string_view::npos && line.text.ends_with('\r')) {
        line.text.remove_suffix(1);
    }
    if (offset == 0 && line.text.starts_with(kUtf8Signature)) {
        line.text.remove_prefix(kUtf8Signature.size());
    }
    return line;
}

/// New lines follow the file's own line ends, judged by its first line.
std::string_view LineEndOf(std::string_view content) {
    const std::size_t newLine = content.find('\n');
    if (newLine == std::string_view::npos) {
        return kNativeLineEnd;
    }
    return newLine > 0 && content[newLine - 1] == '\r' ? "\r\n" : "\n";
}

std::optional<std::string_view> SectionName(std::string_view text) {
    text = Trim(text);
    const std::size_t close = text.find(']');
    if (!text.starts_with('[') || close == std::string_view::npos) {
        return std::nullopt;
    }
    return Trim(text.substr(1, close - 1));
}

/// A key line is "key=value"; comment lines are never keys, whatever they hold.
std::optional<std::string_view> KeyName(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    const std::size_t equals = text.find('=');
    if (trimmed.starts_with(';') || trimmed.starts_with('#') || equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view key = Trim(text.substr(0, equals));
    return key.empty() ? std::nullopt : std::optional(key);
}

/// Where a key of a section stands in the file, as far as either exists.
struct KeyPlace {
    bool sectionFound = false;
    /// Just after the section's last line that is not blank: where a new key of it goes.
    std::size_t sectionEnd = 0;
    bool keyFound = false;
    /// The key's value as it stands in the file, without the blanks around it.
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
};

void SetValue(KeyPlace& place, std::string_view content, const Line& line) {
    const std::string_view value = Trim(line.text.substr(line.text.find('=') + 1));
    place.keyFound = true;
    place.valueBegin = static_cast<std::size_t>(value.data() - content.data());
    place.valueEnd = place.valueBegin + value.size();
}

KeyPlace FindKey(std::string_view content, std::string_view section, std::string_view key) {
    KeyPlace place;
    bool inSection = false;
    for (std::size_t offset = 0; offset < content.size();) {
        const Line line = LineAt(content, offset);
        offset = line.end;
        if (const auto name = SectionName(line.text)) {
            if (place.sectionFound) {
                break;
            }
            inSection = place.sectionFound = SameName(*name, section);
            if (inSection) {
                place.sectionEnd = line.end;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (!Trim(line.text).empty()) {
            place.sectionEnd = line.end;
        }
        const auto name = KeyName(line.text);
        if (!place.keyFound && name && SameName(*name, key)) {
            SetValue(place, content, line);
        }
    }
    return place;
}

std::string WithValue(std::string_view content, std::string_view section, std::string_view key,
                      std::string_view value) {
    const KeyPlace place = FindKey(content, section, key);
    std::string result(content);
    if (place.keyFound) {
        return result.replace(place.valueBegin, place.valueEnd - place.valueBegin, value);
    }
    const std::string_view lineEnd = LineEndOf(content);
    const std::size_t at = place.sectionFound ? place.sectionEnd : content.size();
    std::string lines;
    // The new lines start a line of their own after a last line without a line end.
    if (at > 0 && content[at - 1] != '\n') {
        lines.append(lineEnd);
    }
    if (!place.sectionFound) {
        lines.append("[").append(section).append("]").append(lineEnd);
    }
    lines.append(key).append("=").append(value).append(lineEnd);
    return result.insert(at, lines);
}

int HexDigit(char c) {
    const char lower = AsciiLower(c);
    if (lower >= '0' && lower <= '9') {
        return lower - '0';
    }
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

std::optional<std::uint32_t> HexPattern(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint32_t pattern = 0;
    std::size_t significantDigits = 0;
    for (const char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        if (significantDigits > 0 || digit != 0) {
            ++significantDigits;
        }
        if (significantDigits > kHexDigitsMax) {
            return std::nullopt;
        }
        pattern = pattern * 16 + static_cast<std::uint32_t>(digit);
    }
    return pattern;
}

std::optional<std::int32_t> Decimal(std::string_view digits, bool negative) {
    if (digits.empty()) {
        return std::nullopt;
    }
    const std::uint64_t limit = negative ? kDecimalMax + 1 : kDecimalMax;
    std::uint64_t magnitude = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

/// Length of the hexadecimal prefix "$", "x", "X", "0x" or "0X" at the start, 0 for none.
std::size_t HexPrefixLength(std::string_view text) {
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        return 1;
    }
    return text.starts_with("0x") || text.starts_with("0X") ? 2 : 0;
}

/// The platform's integer reading rule: "0x" at the start becomes "$", then an optional sign and
/// either a hexadecimal prefix with hexadecimal digits or decimal digits, to the end. Leading
/// blanks are gone with the trimming.
std::optional<std::int32_t> ParseInteger(std::string_view valueText) {
    std::string text(Trim(valueText));
    if (text.size() > 2 && text[0] == '0' && AsciiLower(text[1]) == 'x') {
        text.replace(0, 2, "$");
    }
    std::string_view rest = text;
    const bool negative = rest.starts_with('-');
    if (negative || rest.starts_with('+')) {
        rest.remove_prefix(1);
    }
    const std::size_t prefix = HexPrefixLength(rest);
    if (prefix == 0) {
        return Decimal(rest, negative);
    }
    const std::optional<std::uint32_t> pattern = HexPattern(rest.substr(prefix));
    if (!pattern) {
        return std::nullopt;
    }
    // A minus sign negates the 32-bit pattern, modulo 2^32.
    return static_cast<std::int32_t>(negative ? 0u - *pattern : *pattern);
}

/// The text after the equals sign without the blanks around it; empty when the key is missing.
std::string_view ValueText(std::string_view content, std::string_view section,
                           std::string_view key) {
    const KeyPlace place = FindKey(content, section, key);
    return place.keyFound ? content.substr(place.valueBegin, place.valueEnd - place.valueBegin)
                          : std::string_view();
}

} // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    const FileBytes file = ReadRegularFile(path_, kIniFileSizeLimit);
    if (file.outcome != ReadOutcome::Read) {
        return defaultValue;
    }
    return ParseInteger(ValueText(file.bytes, section, key)).value_or(defaultValue);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    const FileBytes file = ReadRegularFile(path_, kIniFileSizeLimit);
    if (file.outcome == ReadOutcome::Refused) {
        throw CannotWrite(path_);
    }
    const std::string content = WithValue(file.bytes, section, key, std::to_string(value));
    // A larger file would be refused by the next read and by every later write: the settings
    // would be lost for good.
    if (content.size() > kIniFileSizeLimit || !ReplaceFileContent(path_, content)) {
        throw CannotWrite(path_);
    }
}
