#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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
};

struct DcfSection {
    std::string name;
    /// Line number of the "[name]" line, counted from 1.
    std::size_t line = 0;
    /// Just after the last line of the section that is not blank or a comment.
    std::size_t contentEnd = 0;
    std::vector<DcfKey> keys;
};

/// A device configuration file (or electronic data sheet) as text: its sections and keys with the
/// places of their values, so that a value can be read and replaced without touching anything
/// else. Names compare without regard to ASCII letter case; the first of two equal names counts.
class DcfDocument {
public:
    explicit DcfDocument(std::string text);
    DcfDocument(const DcfDocument&) = delete;
    DcfDocument& operator=(const DcfDocument&) = delete;
    DcfDocument(DcfDocument&&) = default;
    DcfDocument& operator=(DcfDocument&&) = default;

    const std::string& Text() const noexcept { return text_; }
    /// "\r\n" when the first line ends so, else "\n".
    std::string_view LineEnd() const noexcept { return lineEnd_; }

    const DcfSection* FindSection(std::string_view name) const;
    const DcfSection* FindSection(const DcfSectionId& id) const;
    static const DcfKey* FindKey(const DcfSection& section, std::string_view name);
    std::string_view Value(const DcfKey& key) const;

private:
    void Index(std::size_t section);

    std::string text_;
    std::string_view lineEnd_;
    std::vector<DcfSection> sections_;
    std::unordered_map<std::string, std::size_t> byName_;
    std::unordered_map<std::uint32_t, std::size_t> byId_;
};

/// The numbers a section name stands for, or nothing for a name that is not an entry's.
std::optional<DcfSectionId> ParseSectionId(std::string_view name);
