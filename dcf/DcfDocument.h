#pragma once

#include "DcfSectionId.h"

#include <bitset>
#include <cstddef>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A device configuration file read into sections and keys, with where each value stands in the
// text, so that values can be read and replaced in place. Every reading of a configuration file,
// by the command line or the window, goes through DcfDocument.

/// One "key=value" line: its key and its value, and where the value stands in the text.
struct DcfKey {
    std::string name;
    std::string_view value;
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
    /// Not read to its end: the file's sections of interest hold far more than any device's, and
    /// what this one says cannot be relied on.
    bool cut = false;
};

/// A section or key that the file holds more than once; only the first counts.
struct DcfRepeat {
    /// A section's name, or "Section/Key" for a key, as the repeat spells it.
    std::string name;
    std::size_t firstLine = 0;
    std::size_t repeatLine = 0;

    friend bool operator==(const DcfRepeat&, const DcfRepeat&) = default;
};

/// The sections a reading keeps: those of the objects whose entries the caller reads, and the
/// named ones it needs. Of all others it only notes the names, to tell where the file gives a
/// section twice.
struct DcfInterest {
    std::bitset<0x10000> objects;
    std::vector<std::string_view> names;
};

/// The objects of the device's signatures, and the sections that say what the file is and which
/// node it configures.
const DcfInterest& SignatureInterest();

/// A device configuration file (or electronic data sheet): the sections of interest with their
/// keys and the places of their values, so that a value can be read and replaced without
/// touching anything else, and where the file gives a section or a kept section's key twice.
/// Lines are read by the INI text rules of common/IniText.h. A value ends before a comment after
/// it: a ";" that follows a blank, with the blanks ahead of it. Names compare without regard to
/// ASCII letter case; the first of two equal names counts, and the repeats are recorded so that
/// callers can refuse them.
class DcfDocument {
public:
    /// The whole text, held, so that it can be rewritten.
    explicit DcfDocument(std::string text, const DcfInterest& interest = SignatureInterest());
    DcfDocument(const DcfDocument&) = delete;
    DcfDocument& operator=(const DcfDocument&) = delete;
    DcfDocument(DcfDocument&&) = default;
    DcfDocument& operator=(DcfDocument&&) = default;

    /// Reads a text piece by piece and keeps copies of the sections of interest only, so that a
    /// file of any size is checked in little memory.
    class PieceReader;

    /// Whether the document holds the whole text (else only its kept sections).
    bool HoldsText() const noexcept { return text_ != nullptr; }
    /// The whole text; std::logic_error for a document read in pieces.
    const std::string& Text() const;
    /// The whole text for what must keep it alive beyond the document (an edited text's
    /// pieces); std::logic_error for a document read in pieces.
    std::shared_ptr<const std::string> SharedText() const;
    /// "\r\n", "\n" or "\r" as the first line ends; "\n" when no line ends.
    std::string_view LineEnd() const noexcept { return lineEnd_; }
    /// Every kept section in file order, repeats included.
    std::span<const DcfSection> Sections() const noexcept { return sections_; }
    /// Whether the file has an object's section, kept or not.
    bool HasObjectSection() const noexcept { return hasObjectSection_; }

    const DcfSection* FindSection(std::string_view name) const;
    const DcfSection* FindSection(const DcfSectionId& id) const;
    static const DcfKey* FindKey(const DcfSection& section, std::string_view name);
    static std::string_view Value(const DcfKey& key) { return key.value; }

    /// The line of the next later section with the same name or for the same entry ("[1301sub1]"
    /// and "[1301SUB01]"); 0 when there is none.
    std::size_t RepeatLine(const DcfSection& section) const;
    /// The next later key of the same name in the section, or nullptr.
    static const DcfKey* RepeatOf(const DcfSection& section, const DcfKey& key);
    /// Every repeated section, and every repeated key of a kept section, in file order of the
    /// repeats: the first thousand, and how many more there are.
    const std::vector<DcfRepeat>& Repeats() const noexcept { return repeats_; }
    std::size_t RepeatsNotListed() const noexcept { return repeatsNotListed_; }
    /// More sections with names that are not an entry's than the reading compares: repeats among
    /// them are not looked for.
    bool NamesUnchecked() const noexcept { return namesUnchecked_; }

private:
    class Builder;
    friend class PieceReader;

    DcfDocument() = default;

    std::shared_ptr<const std::string> text_;
    /// The kept sections' text, one copy each, for a document read in pieces.
    std::deque<std::string> copies_;
    std::string_view lineEnd_;
    std::vector<DcfSection> sections_;
    /// Where the first section of an entry stands in sections_.
    std::unordered_map<std::size_t, std::size_t> byId_;
    /// RepeatLine of each section, by its place in sections_.
    std::vector<std::size_t> repeatLines_;
    std::vector<DcfRepeat> repeats_;
    std::size_t repeatsNotListed_ = 0;
    bool hasObjectSection_ = false;
    bool namesUnchecked_ = false;
};

/// Feeds a DcfDocument piece by piece. Where the text repeats a section that is not kept, where
/// the first one stood is found by a second reading of the text from its start.
class DcfDocument::PieceReader {
public:
    explicit PieceReader(const DcfInterest& interest = SignatureInterest());
    PieceReader(const PieceReader&) = delete;
    PieceReader& operator=(const PieceReader&) = delete;
    ~PieceReader();

    void Feed(std::string_view piece);
    /// After the last piece: true when the text must be fed once more, from its start, through
    /// FeedAgain.
    bool Finish();
    void FeedAgain(std::string_view piece);
    /// The document, once the text was read (and read again where Finish asked for it).
    DcfDocument Document();

private:
    class Reading;
    std::unique_ptr<Reading> reading_;
};
