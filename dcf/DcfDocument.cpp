#include "DcfDocument.h"

#include "DcfText.h"

#include <algorithm>

namespace {

constexpr std::string_view kSubMarker = "sub";
constexpr std::string_view kValuesMarker = "value";
constexpr std::size_t kIndexDigitsMax = 4;
constexpr std::size_t kSubDigitsMax = 2;

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::ranges::transform(lowered, lowered.begin(), LowerAscii);
    return lowered;
}

std::optional<std::uint32_t> HexNumber(std::string_view digits, std::size_t maxDigits) {
    if (digits.empty() || digits.size() > maxDigits) {
        return std::nullopt;
    }
    std::uint32_t number = 0;
    for (const char c : digits) {
        const char lower = LowerAscii(c);
        const bool decimal = lower >= '0' && lower <= '9';
        if (!decimal && (lower < 'a' || lower > 'f')) {
            return std::nullopt;
        }
        number = number * 16 + static_cast<std::uint32_t>(decimal ? lower - '0' : lower - 'a' + 10);
    }
    return number;
}

std::uint32_t IdKey(const DcfSectionId& id) {
    return static_cast<std::uint32_t>(id.kind) << 24 | static_cast<std::uint32_t>(id.index) << 8 |
           id.sub;
}

bool IsComment(std::string_view trimmed) {
    return trimmed.starts_with(';') || trimmed.starts_with('#');
}

} // namespace

std::optional<DcfSectionId> ParseSectionId(std::string_view name) {
    const std::string lowered = Lowered(name);
    const std::string_view text = lowered;
    if (text.ends_with(kValuesMarker)) {
        const auto index = HexNumber(text.substr(0, text.size() - kValuesMarker.size()), 4);
        return index ? std::optional(DcfSectionId{DcfSectionId::Kind::CompactValues,
                                                  static_cast<std::uint16_t>(*index), 0})
                     : std::nullopt;
    }
    const std::size_t marker = text.find(kSubMarker);
    const auto index = HexNumber(text.substr(0, marker), kIndexDigitsMax);
    if (!index) {
        return std::nullopt;
    }
    if (marker == std::string_view::npos) {
        return DcfSectionId{DcfSectionId::Kind::Object, static_cast<std::uint16_t>(*index), 0};
    }
    const auto sub = HexNumber(text.substr(marker + kSubMarker.size()), kSubDigitsMax);
    return sub ? std::optional(DcfSectionId{DcfSectionId::Kind::SubObject,
                                            static_cast<std::uint16_t>(*index),
                                            static_cast<std::uint8_t>(*sub)})
               : std::nullopt;
}

DcfDocument::DcfDocument(std::string text) : text_(std::move(text)) {
    const std::size_t firstNewLine = text_.find('\n');
    lineEnd_ =
        firstNewLine != std::string::npos && firstNewLine > 0 && text_[firstNewLine - 1] == '\r'
            ? "\r\n"
            : "\n";
    std::size_t lineNumber = 0;
    for (std::size_t offset = 0; offset < text_.size();) {
        const std::size_t newLine = text_.find('\n', offset);
        const std::size_t next = newLine == std::string::npos ? text_.size() : newLine + 1;
        std::string_view line(text_.data() + offset, next - offset);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        ++lineNumber;
        const std::string_view trimmed = TrimBlanks(line);
        if (trimmed.starts_with('[') && trimmed.find(']') != std::string_view::npos) {
            const std::string_view name = TrimBlanks(trimmed.substr(1, trimmed.find(']') - 1));
            sections_.push_back({std::string(name), lineNumber, next, {}});
            Index(sections_.size() - 1);
        } else if (!sections_.empty() && !trimmed.empty() && !IsComment(trimmed)) {
            DcfSection& section = sections_.back();
            section.contentEnd = next;
            const std::size_t equals = line.find('=');
            const std::string_view key = TrimBlanks(line.substr(0, equals));
            if (equals != std::string_view::npos && !key.empty()) {
                const std::string_view value = TrimBlanks(line.substr(equals + 1));
                const std::size_t begin =
                    value.empty() ? offset + line.size()
                                  : static_cast<std::size_t>(value.data() - text_.data());
                section.keys.push_back(
                    {std::string(key), lineNumber, begin, begin + value.size(), next});
            }
        }
        offset = next;
    }
}

void DcfDocument::Index(std::size_t section) {
    byName_.try_emplace(Lowered(sections_[section].name), section);
    if (const auto id = ParseSectionId(sections_[section].name)) {
        byId_.try_emplace(IdKey(*id), section);
    }
}

const DcfSection* DcfDocument::FindSection(std::string_view name) const {
    const auto found = byName_.find(Lowered(name));
    return found == byName_.end() ? nullptr : &sections_[found->second];
}

const DcfSection* DcfDocument::FindSection(const DcfSectionId& id) const {
    const auto found = byId_.find(IdKey(id));
    return found == byId_.end() ? nullptr : &sections_[found->second];
}

const DcfKey* DcfDocument::FindKey(const DcfSection& section, std::string_view name) {
    const auto found = std::ranges::find_if(
        section.keys, [name](const DcfKey& key) { return SameName(key.name, name); });
    return found == section.keys.end() ? nullptr : &*found;
}

std::string_view DcfDocument::Value(const DcfKey& key) const {
    return std::string_view(text_).substr(key.valueBegin, key.valueEnd - key.valueBegin);
}
