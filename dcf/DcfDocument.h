#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// Where an object dictionary entry's section is, by the CANopen numbers its name stands for:
/// "1301sub5", "13FF" or "13FFValue" in any letter case.
struct DcfSectionId {
    enum class Kind { Object, SubObject, CompactValues };
    Kind kind = Kind::Object;
    std::uint16_t index = 0;
    std::uint8_t sub = 0;

    friend bool operator==(const DcfSectionId&, const DcfSectionId&) = default;
};

/// One "key=value" line: its key and where its value stands in the text.
struct DcfKey {
    std::string name;
    std::size_t line = 0;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    /// Just after the line's line end (or the end of the text).
    std::size_t lineEnd = 0;
    /// Where in its section's keys the next key of the same name stands; 0 for none, since a
    /// repeat is never the first key.
    std::size_t repeatIndex = 0;
};

struct DcfSection {
    std::string name;
    /// Line number of the "[name]" line, counted from 1.
    std::size_t line = 0;
    /// Just after the last line of the section that is not blank or a comment.
    std::size_t contentEnd = 0;
    std::vector<DcfKey> keys;
};

/// A section or key that the file holds more than once; only the first counts.
struct DcfRepeat {
    /// A section's name, or "Section/Key" for a key, as the repeat spells it.
    std::string name;
    std::size_t firstLine = 0;
    std::size_t repeatLine = 0;

    friend bool operator==(const DcfRepeat&, const DcfRepeat&) = default;
};

/// A device configuration file (or electronic data sheet) as text: its sections and keys with the
/// places of their values, so that a value can be read and replaced without touching anything
/// else. Lines are read by the INI text rules of common/IniText.h. A value ends before a comment
/// after it: a ";" that follows a blank, with the blanks ahead of it. Names compare without
/// regard to ASCII letter case; the first of two equal names counts, and the repeats are recorded
/// so that callers can refuse them.
class DcfDocument {
public:
    explicit DcfDocument(std::string text);
    DcfDocument(const DcfDocument&) = delete;
    DcfDocument& operator=(const DcfDocument&) = delete;
    DcfDocument(DcfDocument&&) = default;
    DcfDocument& operator=(DcfDocument&&) = default;

    const std::string& Text() const noexcept { return text_; }
    /// "\r\n", "\n" or "\r" as the first line ends; "\n" when no line ends.
    std::string_view LineEnd() const noexcept { return lineEnd_; }
    /// Every section in file order, repeats included.
    std::span<const DcfSection> Sections() const noexcept { return sections_; }

    const DcfSection* FindSection(std::string_view name) const;
    const DcfSection* FindSection(const DcfSectionId& id) const;
    static const DcfKey* FindKey(const DcfSection& section, std::string_view name);
    std::string_view Value(const DcfKey& key) const;

    /// The line of the next later section with the same name or for the same entry ("[1301sub1]"
    /// and "[1301SUB01]"); 0 when there is none.
    std::size_t RepeatLine(const DcfSection& section) const;
    /// The next later key of the same name in the section, or nullptr.
    static const DcfKey* RepeatOf(const DcfSection& section, const DcfKey& key);
    /// Every repeated section and key, in file order of the repeats.
    const std::vector<DcfRepeat>& Repeats() const noexcept { return repeats_; }

private:
    class KeyIndex;
    class Reader;

    std::string text_;
    std::string_view lineEnd_;
    std::vector<DcfSection> sections_;
    /// Where the first and the latest section of a name or entry stand in sections_ (or key of a
    /// name in its section's keys): the first counts, the latest still waits for its repeat while
    /// the text is read.
    struct Occurrences {
        std::size_t first = 0;
        std::size_t latest = 0;
    };
    /// By names in lower case, and by entries.
    std::unordered_map<std::string, Occurrences> byName_;
    std::unordered_map<std::uint32_t, Occurrences> byId_;
    /// RepeatLine of each section, by its place in sections_.
    std::vector<std::size_t> repeatLines_;
    std::vector<DcfRepeat> repeats_;
};

/// The numbers a section name stands for, or nothing for a name that is not an entry's.
std::optional<DcfSectionId> ParseSectionId(std::string_view name);
