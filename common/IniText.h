#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

// The text rules of INI files, which the settings file and the device configuration files share,
// so that the two readers cannot come to read the same text differently. Everything here works on
// views into the caller's text: configuration files run up to 64 MiB.

/// Spaces and tabs are blanks; any other character, a form feed too, is text.
constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

/// Editors that save "UTF-8 with signature" put this before the first line; it belongs to no line.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// A line ends at "\n", "\r\n" or a lone "\r".
constexpr bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

/// The line end that starts with first (a line end character) when next follows it: "\n",
/// "\r\n" or "\r". next is any other character where the text ends after first.
constexpr std::string_view LineEndOf(char first, char next) {
    if (first == '\n') {
        return "\n";
    }
    return next == '\n' ? "\r\n" : "\r";
}

/// text without the blanks around it.
std::string_view TrimBlanks(std::string_view text);

constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Whether two section or key names are the same without regard to ASCII letter case.
bool SameName(std::string_view a, std::string_view b);

/// The name in a section line that starts at its "[": what stands between the "[" and the first
/// "]" after it, without the blanks around it. None when no "]" follows, and the line is no
/// section.
std::optional<std::string_view> SectionName(std::string_view fromBracket);

enum class IniLineKind {
    /// Nothing but blanks.
    Blank,
    /// ";" or "#" as the first character that is not blank.
    Comment,
    /// "[name]"; text after the "]" does not count.
    Section,
    /// "key=value" with a key that is not empty.
    Key,
    /// Anything else: no reader takes a meaning from it.
    Other,
};

/// One line of a text; every offset counts from the start of the whole text.
struct IniLine {
    IniLineKind kind = IniLineKind::Other;
    /// Counted from 1.
    std::size_t number = 0;
    /// Where the line starts; the lines tile the text, a byte-order mark belongs to the first.
    std::size_t begin = 0;
    /// Just after the line end, or the end of the text for a last line without one.
    std::size_t end = 0;
    /// The line without its line end and, for the first line, without a UTF-8 byte-order mark.
    std::string_view text;
    /// A section's or key's name without the blanks around it; empty for the other kinds.
    std::string_view name;
    /// A key's value: the text after the first "=" without the blanks around it. An empty value
    /// stands at the end of the line's text.
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
};

/// The lines of a text in file order, for a range-for. A line ends at "\n", "\r\n" or a lone "\r".
class IniLines {
public:
    class Iterator {
    public:
        using value_type = IniLine;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(std::string_view text, std::size_t from, std::size_t number);

        const IniLine& operator*() const noexcept { return line_; }
        const IniLine* operator->() const noexcept { return &line_; }
        Iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const noexcept { return atEnd_; }

    private:
        std::string_view text_;
        IniLine line_;
        bool atEnd_ = true;
    };

    explicit IniLines(std::string_view text) noexcept : text_(text) {}
    /// The lines from the one that starts at from (a line start), numbered from number on.
    IniLines(std::string_view text, std::size_t from, std::size_t number) noexcept
        : text_(text), from_(from), number_(number) {}

    Iterator begin() const { return Iterator(text_, from_, number_); }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    std::string_view text_;
    std::size_t from_ = 0;
    std::size_t number_ = 1;
};

/// How the text's first line ends: "\r\n", "\n" or "\r"; fallback when no line of it ends. New
/// lines written into the text follow it. The result never points into text.
std::string_view IniLineEnd(std::string_view text, std::string_view fallback);

/// Whether the text's last line has no line end, so that a line added after it needs one first.
/// An empty text has no such line.
bool LastLineOpen(std::string_view text);
