/*
 * Splits INI text into lines and sorts each into blank, comment, section, key or other, without
 * copying the text. The iterator builds one line at a time: LineAt finds where it ends, and
 * Classify sets its kind and name, leaving keys and their value offsets to ReadKey. Each line
 * starts where the one before ended. Lines and names are views, so the caller's text must outlive
 * them.
 */
#include "IniText.h"

#include <algorithm>

namespace {

/// Where the line's text that starts at from ends: at its line end or the end of the text.
std::size_t TextEnd(std::string_view text, std::size_t from) {
    // A plain scan for either character: a search for "\n" alone would run to the end of a file
    // whose lines end in "\r" once for every line.
    const auto found = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                                    [](char c) { return IsLineEnd(c); });
    return static_cast<std::size_t>(found - text.begin());
}

/// The line end that starts at text[at].
std::string_view LineEndAt(std::string_view text, std::size_t at) {
    // At the end of the text '\0' serves as the next character, so that a final "\r" counts as a
    // lone line end.
    return LineEndOf(text[at], at + 1 < text.size() ? text[at + 1] : '\0');
}

/// Just after the line end that starts at textEnd; "\r\n" is one line end, not two.
std::size_t AfterLineEnd(std::string_view text, std::size_t textEnd) {
    return textEnd == text.size() ? textEnd : textEnd + LineEndAt(text, textEnd).size();
}

// part must be a view into text, or the pointer difference means nothing.
std::size_t OffsetIn(std::string_view text, std::string_view part) {
    return static_cast<std::size_t>(part.data() - text.data());
}

void ReadKey(std::string_view text, IniLine& line) {
    const std::size_t equals = line.text.find('=');
    const std::string_view key = equals == std::string_view::npos
                                     ? std::string_view()
                                     : TrimBlanks(line.text.substr(0, equals));
    if (key.empty()) {
        return;
    }
    line.kind = IniLineKind::Key;
    line.name = key;
    // Later "=" characters belong to the value. " a = 1 " at the start of the text gives the name
    // "a" and a value from offset 5 to 6.
    const std::string_view value = TrimBlanks(line.text.substr(equals + 1));
    line.valueBegin =
        value.empty() ? OffsetIn(text, line.text) + line.text.size() : OffsetIn(text, value);
    line.valueEnd = line.valueBegin + value.size();
}

void Classify(std::string_view text, IniLine& line) {
    const std::string_view trimmed = TrimBlanks(line.text);
    // A "[" without a "]" gives no section, and the line is then tried as a key: "[a=1" has the
    // key "[a".
    const auto section =
        trimmed.starts_with('[') ? SectionName(trimmed) : std::optional<std::string_view>();
    if (trimmed.empty()) {
        line.kind = IniLineKind::Blank;
    } else if (trimmed.starts_with(';') || trimmed.starts_with('#')) {
        line.kind = IniLineKind::Comment;
    } else if (section) {
        line.kind = IniLineKind::Section;
        line.name = *section;
    } else {
        ReadKey(text, line);
    }
}

IniLine LineAt(std::string_view text, std::size_t begin, std::size_t number) {
    const std::size_t textEnd = TextEnd(text, begin);
    IniLine line;
    line.number = number;
    line.begin = begin;
    line.end = AfterLineEnd(text, textEnd);
    line.text = text.substr(begin, textEnd - begin);
    // Only the view is shortened; begin stays 0, and value offsets still count the mark because
    // they are measured from the whole text.
    if (begin == 0 && line.text.starts_with(kByteOrderMark)) {
        line.text.remove_prefix(kByteOrderMark.size());
    }
    Classify(text, line);
    return line;
}

} // namespace

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::string_view> SectionName(std::string_view fromBracket) {
    const std::size_t close = fromBracket.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    // The bracket at position 0 is not part of the name: in "[ab]" close is 3, which leaves 2
    // characters. "[]" is a section with an empty name.
    return TrimBlanks(fromBracket.substr(1, close - 1));
}

bool SameName(std::string_view a, std::string_view b) {
    // Names of different lengths are never equal, and bytes outside A to Z must match exactly.
    return std::ranges::equal(a, b, {}, LowerAscii, LowerAscii);
}

IniLines::Iterator::Iterator(std::string_view text, std::size_t from, std::size_t number)
    : text_(text), atEnd_(from >= text.size()) {
    if (!atEnd_) {
        line_ = LineAt(text_, from, number);
    }
}

IniLines::Iterator& IniLines::Iterator::operator++() {
    // A line end at the very end of the text starts no further line: "a\n" is one line, not two.
    atEnd_ = line_.end == text_.size();
    if (!atEnd_) {
        line_ = LineAt(text_, line_.end, line_.number + 1);
    }
    return *this;
}

std::string_view IniLineEnd(std::string_view text, std::string_view fallback) {
    const std::size_t textEnd = TextEnd(text, 0);
    if (textEnd == text.size()) {
        return fallback;
    }
    return LineEndAt(text, textEnd);
}

bool LastLineOpen(std::string_view text) {
    return !text.empty() && !IsLineEnd(text.back());
}
