#include "IniFile.h"

#include "common/IniText.h"
#include "common/Utf8Path.h"
#include "files/SafeFile.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

/// How often a write starts over when another program wrote the file between its read and its
/// write, before it gives up.
constexpr int kWriteAttempts = 16;

/// The platform's text for a refused write; %s stands for the full path.
constexpr std::string_view kCannotWriteText = "In %s kann nicht geschrieben werden";

#ifdef _WIN32
constexpr std::string_view kNativeLineEnd = "\r\n";
#else
constexpr std::string_view kNativeLineEnd = "\n";
#endif

constexpr std::uint64_t kDecimalMax = 2147483647;
/// Hexadecimal values are 32-bit patterns, so eight digits after the leading zeros at most.
constexpr std::size_t kHexDigitsMax = 8;

EIniFileException CannotWrite(const std::filesystem::path& path) {
    std::string message(kCannotWriteText);
    message.replace(message.find("%s"), 2, Utf8Path(path));
    return EIniFileException(std::move(message));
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

/// The first section of that name counts, and in it the first key of that name.
KeyPlace FindKey(std::string_view content, std::string_view section, std::string_view key) {
    KeyPlace place;
    bool inSection = false;
    for (const IniLine& line : IniLines(content)) {
        if (line.kind == IniLineKind::Section) {
            if (place.sectionFound) {
                break;
            }
            inSection = place.sectionFound = SameName(line.name, section);
            if (inSection) {
                place.sectionEnd = line.end;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        // Comments and unknown lines belong to the section as much as its keys do.
        if (line.kind != IniLineKind::Blank) {
            place.sectionEnd = line.end;
        }
        if (!place.keyFound && line.kind == IniLineKind::Key && SameName(line.name, key)) {
            place.keyFound = true;
            place.valueBegin = line.valueBegin;
            place.valueEnd = line.valueEnd;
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
    // New lines follow the file's own line ends, judged by its first line.
    const std::string_view lineEnd = IniLineEnd(content, kNativeLineEnd);
    const std::size_t at = place.sectionFound ? place.sectionEnd : content.size();
    std::string lines;
    // The new lines start a line of their own after a last line without a line end.
    if (LastLineOpen(content.substr(0, at))) {
        lines.append(lineEnd);
    }
    if (!place.sectionFound) {
        lines.append("[").append(section).append("]").append(lineEnd);
    }
    lines.append(key).append("=").append(value).append(lineEnd);
    return result.insert(at, lines);
}

int HexDigit(char c) {
    const char lower = LowerAscii(c);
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
    std::string text(TrimBlanks(valueText));
    if (text.size() > 2 && text[0] == '0' && LowerAscii(text[1]) == 'x') {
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

std::string IniFile::ReadText(std::string_view section, std::string_view key,
                              std::string_view defaultValue) const {
    const FileBytes file = ReadRegularFile(path_, kIniFileSizeLimit);
    if (file.outcome != ReadOutcome::Read) {
        return std::string(defaultValue);
    }
    const KeyPlace place = FindKey(file.bytes, section, key);
    if (!place.keyFound) {
        return std::string(defaultValue);
    }
    return file.bytes.substr(place.valueBegin, place.valueEnd - place.valueBegin);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    const IniInteger one{section, key, value};
    WriteIntegers({&one, 1});
}

void IniFile::WriteIntegers(std::span<const IniInteger> values) {
    std::vector<std::string> numbers;
    for (const IniInteger& value : values) {
        numbers.push_back(std::to_string(value.value));
    }
    std::vector<IniText> texts;
    for (std::size_t i = 0; i < values.size(); ++i) {
        texts.push_back({values[i].section, values[i].key, numbers[i]});
    }
    WriteTexts(texts);
}

void IniFile::WriteTexts(std::span<const IniText> values) {
    for (const IniText& value : values) {
        const bool breaks = value.value.find_first_of("\r\n") != std::string_view::npos;
        const bool padded =
            !value.value.empty() && (IsBlank(value.value.front()) || IsBlank(value.value.back()));
        if (breaks || padded) {
            throw std::invalid_argument("an INI value is one line without blanks around it");
        }
    }
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        const FileBytes file = ReadRegularFile(path_, kIniFileSizeLimit);
        if (file.outcome == ReadOutcome::Refused) {
            throw CannotWrite(path_);
        }
        std::string content = file.bytes;
        for (const IniText& value : values) {
            content = WithValue(content, value.section, value.key, value.value);
        }
        // A larger file would be refused by the next read and by every later write: the settings
        // would be lost for good.
        if (content.size() > kIniFileSizeLimit) {
            throw CannotWrite(path_);
        }
        WriteRules rules;
        if (file.outcome == ReadOutcome::Read) {
            rules.read = FileAsRead{file.stamp, file.bytes};
        }
        rules.inPlacePadding = '\n';
        const FileProblem problem = ReplaceFileContent(path_, content, rules);
        if (problem == FileProblem::None) {
            return;
        }
        // Another program wrote the file since it was read: the values go into its file instead.
        if (problem != FileProblem::Changed) {
            throw CannotWrite(path_);
        }
    }
    throw CannotWrite(path_);
}
