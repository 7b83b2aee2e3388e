#include "DcfDocument.h"

#include "DcfKeys.h"
#include "DcfScanner.h"
#include "common/IniText.h"
#include "signature/SignatureLayouts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::string_view kSubMarker = "sub";
constexpr std::string_view kValuesMarker = "value";
constexpr std::size_t kIndexDigitsMax = 4;
constexpr std::size_t kSubDigitsMax = 2;

/// "sub" or "value" in any letter case, as section names spell the parts after the index.
bool IsWord(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (LowerAscii(text[i]) != lowerWord[i]) {
            return false;
        }
    }
    return true;
}

/// The value of each hexadecimal digit, -1 for every other byte.
constexpr std::array<std::int8_t, 256> kHexDigits = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int digit = 0; digit < 16; ++digit) {
        values["0123456789abcdef"[digit]] = static_cast<std::int8_t>(digit);
        values["0123456789ABCDEF"[digit]] = static_cast<std::int8_t>(digit);
    }
    return values;
}();

int HexDigit(char c) {
    return kHexDigits[static_cast<unsigned char>(c)];
}

/// Every entry's section has a bit of its own: objects and "Value" sections first, then the
/// sub-entries.
constexpr std::size_t kObjectCount = 0x10000;
constexpr std::size_t kEntryBits = 2 * kObjectCount + kObjectCount * 0x100;

std::size_t EntryBit(const DcfSectionId& id) {
    switch (id.kind) {
    case DcfSectionId::Kind::Object:
        return id.index;
    case DcfSectionId::Kind::CompactValues:
        return kObjectCount + id.index;
    case DcfSectionId::Kind::SubObject:
        break;
    }
    return 2 * kObjectCount + (std::size_t{id.index} << 8 | id.sub);
}

/// What the kept sections of a file hold at most, far beyond what any device's entries need, so
/// that a file takes little memory whatever it holds: the text from their section lines on, and
/// their keys.
constexpr std::size_t kKeptBytesMax = 4 * 1024 * 1024;
constexpr std::size_t kKeptKeysMax = 0x10000;
/// Repeats listed one by one, at most; the others are counted.
constexpr std::size_t kRepeatsListed = 1000;

/// Sections with other names whose repeats are looked for, at most: far more than any tool
/// writes, and little memory however large the file.
constexpr std::size_t kOtherNamesMax = 0x10000;

/// A text without line ends gets new lines as Unix ends them.
constexpr std::string_view kLineEndWithoutLines = "\n";

constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

/// A name's hash without regard to ASCII letter case, so that names need no lower-case copy.
std::size_t NameHash(std::string_view name) {
    std::uint64_t hash = kFnvOffsetBasis;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * kFnvPrime;
    }
    return static_cast<std::size_t>(hash);
}

/// Configuration tools write "ParameterValue=0x101 ; note" and read 0x101, so a ";" that follows
/// a blank starts a comment and the value ends before the blanks ahead of it. A value that is all
/// comment becomes empty just after the "=": a value written there keeps a blank before the ";".
void DropComment(std::string_view text, DcfKey& key) {
    const std::string_view value = text.substr(key.valueBegin, key.valueEnd - key.valueBegin);
    std::size_t semicolon = value.find(';');
    while (semicolon != std::string_view::npos && !IsBlank(text[key.valueBegin + semicolon - 1])) {
        semicolon = value.find(';', semicolon + 1);
    }
    if (semicolon == std::string_view::npos) {
        return;
    }
    key.valueEnd = key.valueBegin + semicolon;
    while (IsBlank(text[key.valueEnd - 1])) {
        --key.valueEnd;
    }
    key.valueBegin = std::min(key.valueBegin, key.valueEnd);
}

/// Where the first and the latest section of a name or entry (or key of a name in its section)
/// stand: the first counts, the latest still waits for its repeat while the text is read.
struct Occurrences {
    std::size_t first = 0;
    std::size_t latest = 0;
};

/// The keys of the section being read, by name. A section may hold millions of keys, so this is
/// open addressing in one array rather than a node per key, and each slot keeps its name's hash
/// so that a probe reads a key's name only when the hashes agree. The array a big section grew is
/// dropped rather than emptied again for every small section after it.
class KeyIndex {
public:
    /// Records keys[place] as the latest key of its name; the places of that name before it.
    std::optional<Occurrences> Record(std::span<const DcfKey> keys, std::size_t place);
    void Clear();

private:
    static constexpr std::size_t kNoKey = SIZE_MAX;
    static constexpr std::size_t kSlotsMin = 16;

    struct Slot {
        std::size_t hash = 0;
        Occurrences places{kNoKey, kNoKey};
    };

    /// The slot that holds the name, or the empty slot where it goes.
    Slot& SlotOf(std::span<const DcfKey> keys, std::string_view name, std::size_t hash);
    void Grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

std::optional<Occurrences> KeyIndex::Record(std::span<const DcfKey> keys, std::size_t place) {
    // At most half full, so that an empty slot is always near.
    if (2 * (used_ + 1) > slots_.size()) {
        Grow();
    }
    const std::string_view name = keys[place].name;
    const std::size_t hash = NameHash(name);
    Slot& slot = SlotOf(keys, name, hash);
    if (slot.places.first == kNoKey) {
        slot = {hash, {place, place}};
        ++used_;
        return std::nullopt;
    }
    const Occurrences before = slot.places;
    slot.places.latest = place;
    return before;
}

void KeyIndex::Clear() {
    // Emptying costs no more than filling did.
    if (slots_.size() <= kSlotsMin * (used_ + 1)) {
        std::ranges::fill(slots_, Slot{});
    } else {
        slots_ = {};
    }
    used_ = 0;
}

KeyIndex::Slot& KeyIndex::SlotOf(std::span<const DcfKey> keys, std::string_view name,
                                 std::size_t hash) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (slot.places.first == kNoKey ||
            (slot.hash == hash && SameName(keys[slot.places.first].name, name))) {
            return slot;
        }
    }
}

void KeyIndex::Grow() {
    const std::vector<Slot> old =
        std::exchange(slots_, std::vector<Slot>(std::max(kSlotsMin, 2 * slots_.size())));
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.places.first == kNoKey) {
            continue;
        }
        std::size_t at = slot.hash & mask;
        while (slots_[at].places.first != kNoKey) {
            at = (at + 1) & mask;
        }
        slots_[at] = slot;
    }
}

} // namespace

std::optional<DcfSectionId> ParseSectionId(std::string_view name) {
    // Called for every section of files with hundreds of thousands: each byte is looked at once.
    std::size_t at = 0;
    std::uint32_t index = 0;
    for (int digit = 0;
         at < name.size() && at <= kIndexDigitsMax && (digit = HexDigit(name[at])) >= 0; ++at) {
        index = index * 16 + static_cast<std::uint32_t>(digit);
    }
    if (at == 0 || at > kIndexDigitsMax) {
        return std::nullopt;
    }
    const auto object = static_cast<std::uint16_t>(index);
    const std::string_view rest = name.substr(at);
    if (rest.empty()) {
        return DcfSectionId{DcfSectionId::Kind::Object, object, 0};
    }
    if (IsWord(rest, kValuesMarker)) {
        return DcfSectionId{DcfSectionId::Kind::CompactValues, object, 0};
    }
    const std::size_t subDigits = rest.size() - std::min(rest.size(), kSubMarker.size());
    if (subDigits == 0 || subDigits > kSubDigitsMax ||
        !IsWord(rest.substr(0, kSubMarker.size()), kSubMarker)) {
        return std::nullopt;
    }
    int sub = 0;
    for (const char c : rest.substr(kSubMarker.size())) {
        const int digit = HexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        sub = sub * 16 + digit;
    }
    return DcfSectionId{DcfSectionId::Kind::SubObject, object, static_cast<std::uint8_t>(sub)};
}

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
    void NoteRepeat(DcfRepeat repeat);
    void NoteOther(const DcfSectionLine& line, const std::optional<DcfSectionId>& id);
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

bool DcfDocument::Builder::Section(const DcfSectionLine& line) {
    if (copyOpen_) {
        CloseCopy(line.sentBefore);
    }
    if (line.cut) {
        return false;
    }
    const std::optional<DcfSectionId> id = ParseSectionId(line.name);
    document_.hasObjectSection_ = document_.hasObjectSection_ || id.has_value();
    if (!Keeps(line.name, id)) {
        NoteOther(line, id);
        return false;
    }
    if (!AddKept(line, id)) {
        return false;
    }
    if (document_.HoldsText()) {
        ReadKeys(*document_.text_, line.offset);
        return false;
    }
    document_.copies_.emplace_back();
    copyOpen_ = true;
    return true;
}

bool DcfDocument::Builder::Keeps(std::string_view name,
                                 const std::optional<DcfSectionId>& id) const {
    if (id) {
        return interest_.objects[id->index];
    }
    return std::ranges::any_of(interest_.names,
                               [name](std::string_view kept) { return SameName(kept, name); });
}

bool DcfDocument::Builder::AddKept(const DcfSectionLine& line,
                                   const std::optional<DcfSectionId>& id) {
    const std::size_t place = document_.sections_.size();
    Occurrences* before = nullptr;
    if (id) {
        const auto [found, added] =
            keptEntries_.try_emplace(EntryBit(*id), Occurrences{place, place});
        before = added ? nullptr : &found->second;
    } else {
        const auto found = std::ranges::find_if(
            keptNames_, [&](const auto& kept) { return SameName(kept.first, line.name); });
        if (found == keptNames_.end()) {
            keptNames_.emplace_back(std::string(line.name), Occurrences{place, place});
        } else {
            before = &found->second;
        }
    }
    if (before != nullptr) {
        NoteRepeat({std::string(line.name), document_.sections_[before->first].line, line.number});
        std::size_t& repeatLine = document_.repeatLines_[before->latest];
        repeatLine = repeatLine == 0 ? line.number : repeatLine;
        // Only the first counts and the second tells where the repeat is: later ones are not kept.
        if (before->latest != before->first) {
            return false;
        }
        before->latest = place;
    }
    document_.sections_.push_back({std::string(line.name), line.number, 0, {}});
    document_.repeatLines_.push_back(0);
    keys_.Clear();
    return true;
}

void DcfDocument::Builder::NoteRepeat(DcfRepeat repeat) {
    if (document_.repeats_.size() < kRepeatsListed) {
        document_.repeats_.push_back(std::move(repeat));
    } else {
        ++document_.repeatsNotListed_;
    }
}

void DcfDocument::Builder::NoteOther(const DcfSectionLine& line,
                                     const std::optional<DcfSectionId>& id) {
    if (id) {
        if (!seen_) {
            seen_.reset(static_cast<std::uint64_t*>(std::calloc(kEntryBits / 64, 8)));
            if (!seen_) {
                throw std::bad_alloc();
            }
        }
        const std::size_t bit = EntryBit(*id);
        std::uint64_t& word = seen_.get()[bit / 64];
        const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
        if ((word & mask) != 0 && document_.repeats_.size() < kRepeatsListed) {
            unplaced_.emplace_back(document_.repeats_.size(), bit);
        }
        if ((word & mask) != 0) {
            NoteRepeat({std::string(line.name), 0, line.number});
        }
        word |= mask;
        return;
    }
    const std::size_t hash = NameHash(line.name);
    if (otherNames_.size() == kOtherNamesMax && !otherNames_.contains(hash)) {
        document_.namesUnchecked_ = true;
        return;
    }
    const auto [found, added] = otherNames_.try_emplace(hash, line.number);
    if (!added) {
        NoteRepeat({std::string(line.name), found->second, line.number});
    }
}

void DcfDocument::Builder::ReadKeys(std::string_view text, std::size_t from) {
    DcfSection& section = document_.sections_.back();
    const std::size_t budget = kKeptBytesMax - keptBytes_;
    bool first = true;
    for (const IniLine& line : IniLines(text, from, section.line)) {
        if (line.kind == IniLineKind::Section && !first) {
            break;
        }
        if (line.end - from > budget ||
            (line.kind == IniLineKind::Key && keptKeys_ == kKeptKeysMax)) {
            section.cut = true;
            break;
        }
        // A new line of a section goes after its last line that says something (its section
        // line at least), not after the blank lines and comments ahead of the next.
        if (std::exchange(first, false) ||
            (line.kind != IniLineKind::Blank && line.kind != IniLineKind::Comment)) {
            section.contentEnd = line.end;
        }
        if (line.kind == IniLineKind::Key) {
            AddKey(text, line);
            ++keptKeys_;
        }
    }
    // What the kept sections hold from one section line to the last line that says something,
    // counted alike whether the text is held or copied.
    keptBytes_ += section.cut ? budget : section.contentEnd - from;
}

void DcfDocument::Builder::AddKey(std::string_view text, const IniLine& line) {
    DcfSection& section = document_.sections_.back();
    const std::size_t place = section.keys.size();
    DcfKey key{
        std::string(line.name), {}, line.number, line.valueBegin, line.valueEnd, line.end, 0};
    DropComment(text, key);
    key.value = text.substr(key.valueBegin, key.valueEnd - key.valueBegin);
    section.keys.push_back(std::move(key));
    if (const auto before = keys_.Record(section.keys, place)) {
        section.keys[before->latest].repeatIndex = place;
        NoteRepeat({section.name + "/" + std::string(line.name), section.keys[before->first].line,
                    line.number});
    }
}

void DcfDocument::Builder::Content(std::string_view bytes) {
    // One byte past what may still be kept tells a section that is too large.
    std::string& copy = document_.copies_.back();
    const std::size_t room = kKeptBytesMax - keptBytes_ + 1;
    copy.append(bytes.substr(0, room - std::min(room, copy.size())));
}

void DcfDocument::Builder::CloseCopy(std::size_t sentBefore) {
    copyOpen_ = false;
    std::string& copy = document_.copies_.back();
    // A full copy may lack the next section line's bytes; it is too large in any case.
    if (copy.size() <= kKeptBytesMax - keptBytes_) {
        copy.resize(copy.size() - std::min(sentBefore, copy.size()));
    }
    ReadKeys(copy, 0);
}

void DcfDocument::Builder::Finish(std::string_view firstLineEnd) {
    if (copyOpen_) {
        CloseCopy(0);
    }
    document_.lineEnd_ = firstLineEnd.empty() ? kLineEndWithoutLines : firstLineEnd;
    for (const auto& [bit, kept] : keptEntries_) {
        document_.byId_.emplace(bit, kept.first);
    }
    for (const auto& [repeat, bit] : unplaced_) {
        firstLines_.lines.emplace(bit, 0);
    }
}

bool DcfDocument::Builder::FirstLineSink::Section(const DcfSectionLine& line) {
    const std::optional<DcfSectionId> id = line.cut ? std::nullopt : ParseSectionId(line.name);
    if (id) {
        const auto found = lines.find(EntryBit(*id));
        if (found != lines.end() && found->second == 0) {
            found->second = line.number;
        }
    }
    return false;
}

void DcfDocument::Builder::PlaceRepeats() {
    for (const auto& [repeat, bit] : unplaced_) {
        document_.repeats_[repeat].firstLine = firstLines_.lines.at(bit);
    }
    unplaced_.clear();
}

const DcfInterest& SignatureInterest() {
    static const DcfInterest interest = [] {
        DcfInterest kept;
        const auto keep = [&](const ObjectEntry& entry) { kept.objects.set(entry.index); };
        for (const SignatureLayout& layout : SignatureLayouts) {
            keep(layout.stored);
            for (const FieldRule& field : layout.fields) {
                keep(field.entry);
            }
            for (const RecordConstant& constant : layout.constants) {
                if (constant.mirrors) {
                    keep(*constant.mirrors);
                }
            }
        }
        // Whether the device takes its configuration as valid, which a record states.
        kept.objects.set(ObjectIndex::kSrdoConfigurationValid);
        kept.names.assign(kDescriptionSections.begin(), kDescriptionSections.end());
        kept.names.insert(kept.names.end(), kCommissioningSections.begin(),
                          kCommissioningSections.end());
        return kept;
    }();
    return interest;
}

DcfDocument::DcfDocument(std::string text, const DcfInterest& interest)
    : text_(std::make_shared<const std::string>(std::move(text))) {
    Builder builder(*this, interest);
    DcfScanner scanner(builder);
    scanner.Feed(*text_);
    scanner.Finish();
    builder.Finish(scanner.FirstLineEnd());
    if (builder.NeedsFirstLines()) {
        DcfScanner again(builder.FirstLines());
        again.Feed(*text_);
        again.Finish();
        builder.PlaceRepeats();
    }
}

const std::string& DcfDocument::Text() const {
    if (!text_) {
        throw std::logic_error("the document holds only the sections it keeps");
    }
    return *text_;
}

std::shared_ptr<const std::string> DcfDocument::SharedText() const {
    Text();
    return text_;
}

const DcfSection* DcfDocument::FindSection(std::string_view name) const {
    const auto found = std::ranges::find_if(
        sections_, [name](const DcfSection& section) { return SameName(section.name, name); });
    return found == sections_.end() ? nullptr : &*found;
}

const DcfSection* DcfDocument::FindSection(const DcfSectionId& id) const {
    const auto found = byId_.find(EntryBit(id));
    return found == byId_.end() ? nullptr : &sections_[found->second];
}

const DcfKey* DcfDocument::FindKey(const DcfSection& section, std::string_view name) {
    const auto found = std::ranges::find_if(
        section.keys, [name](const DcfKey& key) { return SameName(key.name, name); });
    return found == section.keys.end() ? nullptr : &*found;
}

std::size_t DcfDocument::RepeatLine(const DcfSection& section) const {
    return repeatLines_[static_cast<std::size_t>(&section - sections_.data())];
}

const DcfKey* DcfDocument::RepeatOf(const DcfSection& section, const DcfKey& key) {
    return key.repeatIndex == 0 ? nullptr : &section.keys[key.repeatIndex];
}

class DcfDocument::PieceReader::Reading {
public:
    explicit Reading(const DcfInterest& interest) : builder(document, interest), scanner(builder) {}

    DcfDocument document;
    Builder builder;
    DcfScanner scanner;
    std::optional<DcfScanner> again;
};

DcfDocument::PieceReader::PieceReader(const DcfInterest& interest)
    : reading_(std::make_unique<Reading>(interest)) {}

DcfDocument::PieceReader::~PieceReader() = default;

void DcfDocument::PieceReader::Feed(std::string_view piece) {
    reading_->scanner.Feed(piece);
}

bool DcfDocument::PieceReader::Finish() {
    reading_->scanner.Finish();
    reading_->builder.Finish(reading_->scanner.FirstLineEnd());
    if (!reading_->builder.NeedsFirstLines()) {
        return false;
    }
    reading_->again.emplace(reading_->builder.FirstLines());
    return true;
}

void DcfDocument::PieceReader::FeedAgain(std::string_view piece) {
    reading_->again->Feed(piece);
}

DcfDocument DcfDocument::PieceReader::Document() {
    if (reading_->again) {
        reading_->again->Finish();
        reading_->builder.PlaceRepeats();
    }
    return std::move(reading_->document);
}
