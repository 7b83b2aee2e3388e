#pragma once

#include "DcfDocument.h"
#include "DcfKeyIndex.h"
#include "DcfScanner.h"
#include "common/IniText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// What turns the scanner's section lines into a DcfDocument, whether the text is held whole or
// read in pieces: it keeps the sections of interest with their keys and notes the repeats of all
// sections. Internal to DcfDocument and its PieceReader, which drive it.

/// Builds the document from what the scanner finds: the kept sections with their keys, and the
/// repeats of all sections. A document read in pieces gets a copy of each kept section's text.
class DcfDocument::Builder : public DcfScanSink {
public:
    Builder(DcfDocument& document, const DcfInterest& interest)
        : document_(document), interest_(interest) {}

    bool Section(const DcfSectionLine& line) override;
    void Content(std::string_view bytes) override;
    /// After the text.
    void Finish(std::string_view firstLineEnd);

    /// Whether a section that is not kept came twice, so that the text must be read again to
    /// find where it first stood.
    bool NeedsFirstLines() const { return !unplaced_.empty(); }
    /// The sink of that second reading.
    DcfScanSink& FirstLines() { return firstLines_; }
    void PlaceRepeats();

private:
    /// Where the first section of an entry stands, for the repeats whose first line is wanted.
    class FirstLineSink : public DcfScanSink {
    public:
        bool Section(const DcfSectionLine& line) override;
        void Content(std::string_view) override {}

        std::unordered_map<std::size_t, std::size_t> lines;
    };

    bool Keeps(std::string_view name, const std::optional<DcfSectionId>& id) const;
    /// Whether the section is kept: the first of its name or entry, or the second, not a later.
    bool AddKept(const DcfSectionLine& line, const std::optional<DcfSectionId>& id);
    /// Where the kept sections of the line's name or entry stand, or nullptr for the first of
    /// them, which is recorded at place.
    Occurrences* KeptBefore(const DcfSectionLine& line, const std::optional<DcfSectionId>& id,
                            std::size_t place);
    void NoteRepeat(DcfRepeat repeat);
    /// Sections that are not kept, noted by entry or by name only to find their repeats.
    void NoteOtherEntry(const DcfSectionLine& line, const DcfSectionId& id);
    void NoteOtherName(const DcfSectionLine& line);
    /// Reads the keys of the open kept section from its text, which starts at from.
    void ReadKeys(std::string_view text, std::size_t from);
    void AddKey(std::string_view text, const IniLine& line);
    /// The open section's copy is complete but for the next section line's first bytes.
    void CloseCopy(std::size_t sentBefore);

    DcfDocument& document_;
    const DcfInterest& interest_;
    bool copyOpen_ = false;
    std::size_t keptBytes_ = 0;
    std::size_t keptKeys_ = 0;
    /// Kept sections by entry, and by name for the named ones.
    std::unordered_map<std::size_t, Occurrences> keptEntries_;
    std::vector<std::pair<std::string, Occurrences>> keptNames_;
    /// One bit for every entry's section seen that is not kept; calloc leaves the pages of bits
    /// never set untouched.
    std::unique_ptr<std::uint64_t, decltype(&std::free)> seen_{nullptr, &std::free};
    /// Other names seen, by hash without regard to letter case, with their first line.
    std::unordered_map<std::size_t, std::size_t> otherNames_;
    /// Repeats of sections not kept whose first line is still to be found, with their entry's bit.
    std::vector<std::pair<std::size_t, std::size_t>> unplaced_;
    FirstLineSink firstLines_;
    KeyIndex keys_;
};
