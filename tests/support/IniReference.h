#pragma once

// A second reader of the settings file, written from the documented reading rules alone and
// sharing no code with the program's: lines come from std::getline, numbers from std::from_chars.
// A line ends at "\n", "\r\n" or a lone "\r".

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

inline constexpr std::string_view kIniBlanks = " \t";

inline std::string_view IniTrim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kIniBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kIniBlanks) - first + 1);
}

inline bool IniSameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

/// The name of a "[name]" line (blanks around it and after the "]" allowed), or nothing.
inline std::optional<std::string_view> IniSectionName(std::string_view line) {
    line = IniTrim(line);
    if (line.empty() || line.front() != '[' || line.find(']') == std::string_view::npos) {
        return std::nullopt;
    }
    return IniTrim(line.substr(1, line.find(']') - 1));
}

/// The lines of content without their line ends. std::getline splits at "\n"; a "\r" in what it
/// returns ends a line too, and a "\r" at its end belongs to the line end ("\r\n", or a lone "\r"
/// at the end of the content). The first line may begin with a UTF-8 signature, which is dropped.
inline std::vector<std::string> IniLines(const std::string& content) {
    std::istringstream stream(content);
    std::vector<std::string> lines;
    for (std::string piece; std::getline(stream, piece);) {
        std::istringstream pieces(piece);
        for (std::string line; std::getline(pieces, line, '\r');) {
            lines.push_back(line);
        }
        if (piece.empty()) {
            lines.emplace_back();
        }
    }
    if (!lines.empty() && lines.front().starts_with("\xEF\xBB\xBF")) {
        lines.front().erase(0, 3);
    }
    return lines;
}

/// The value text of a key in the first section of that name, without the blanks around it; an
/// empty text for a missing section or key. Comment lines (";" or "#") hold no keys.
inline std::string IniValueText(const std::string& content, std::string_view section,
                                std::string_view key) {
    bool inSection = false;
    bool sectionSeen = false;
    for (const std::string& line : IniLines(content)) {
        if (const auto name = IniSectionName(line)) {
            if (sectionSeen) {
                break;
            }
            inSection = sectionSeen = IniSameName(*name, section);
            continue;
        }
        const std::string_view text = IniTrim(line);
        const std::size_t equals = line.find('=');
        if (!inSection || text.starts_with(';') || text.starts_with('#') ||
            equals == std::string::npos) {
            continue;
        }
        const std::string_view name = IniTrim(std::string_view(line).substr(0, equals));
        if (!name.empty() && IniSameName(name, key)) {
            return std::string(IniTrim(std::string_view(line).substr(equals + 1)));
        }
    }
    return {};
}

/// The integer reading rule: "0x" at the start of a text longer than two characters stands for
/// "$"; then an optional sign, and "$", "x", "X", "0x" or "0X" with at most eight significant
/// hexadecimal digits (a 32-bit pattern, negated by a minus), or decimal digits in the 32-bit
/// signed range, to the end of the text.
inline std::optional<std::int32_t> IniInteger(std::string text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.replace(0, 2, "$");
    }
    std::string_view rest = IniTrim(text);
    const bool negative = rest.starts_with('-');
    if (negative || rest.starts_with('+')) {
        rest.remove_prefix(1);
    }
    int base = 10;
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (rest.starts_with(prefix)) {
            rest.remove_prefix(prefix.size());
            base = 16;
            break;
        }
    }
    const std::size_t significant = rest.find_first_not_of('0');
    const std::string_view digits = significant == std::string_view::npos
                                        ? rest.substr(rest.empty() ? 0 : rest.size() - 1)
                                        : rest.substr(significant);
    if (rest.empty() || digits.size() > (base == 16 ? 8u : 10u)) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (error != std::errc() || end != digits.data() + digits.size() ||
        rest.find_first_not_of(base == 16 ? "0123456789abcdefABCDEF" : "0123456789") !=
            std::string_view::npos) {
        return std::nullopt;
    }
    if (base == 16) {
        const auto pattern = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace reference
