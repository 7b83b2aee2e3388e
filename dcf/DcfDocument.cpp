#include "DcfDocument.h"

#include "common/IniText.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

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

/// Records place as the latest section of a name or entry; returns the places before it, if any.
template <typename Map>
auto Record(Map& map, typename Map::key_type key, std::size_t place)
    -> std::optional<typename Map::mapped_type> {
    using Occurrences = typename Map::mapped_type;
    const auto [found, added] = map.try_emplace(std::move(key), Occurrences{place, place});
    if (added) {
        return std::nullopt;
    }
    const auto before = found->second;
    found->second.latest = place;
    return before;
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

/// The keys of the section being read, by name. A section may hold millions of keys, so this is
/// open addressing in one array rather than a node per key, and each slot keeps its name's hash
/// so that a probe reads a key's name only when the hashes agree. The array a big section grew is
/// dropped rather than emptied again for every small section after it.
class DcfDocument::KeyIndex {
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

std::optional<DcfDocument::Occurrences> DcfDocument::KeyIndex::Record(std::span<const DcfKey> keys,
                                                                      std::size_t place) {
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

void DcfDocument::KeyIndex::Clear() {
    // Emptying costs no more than filling did.
    if (slots_.size() <= kSlotsMin * (used_ + 1)) {
        std::ranges::fill(slots_, Slot{});
    } else {
        slots_ = {};
    }
    used_ = 0;
}

DcfDocument::KeyIndex::Slot& DcfDocument::KeyIndex::SlotOf(std::span<const DcfKey> keys,
                                                           std::string_view name,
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

void DcfDocument::KeyIndex::Grow() {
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

/// Builds the document line by line, and keeps what only the reading needs: the keys of the
/// section being read by name.
class DcfDocument::Reader {
public:
    explicit Reader(DcfDocument& document) : document_(document) {}

    void Read(const IniLine& line);

private:
    void AddSection(const IniLine& line);
    void NoteSectionRepeat(const std::optional<Occurrences>& sameName,
                           const std::optional<Occurrences>& sameEntry, const IniLine& line);
    void AddKey(const IniLine& line);

    DcfDocument& document_;
    KeyIndex keys_;
};

void DcfDocument::Reader::Read(const IniLine& line) {
    if (line.kind == IniLineKind::Section) {
        AddSection(line);
        return;
    }
    // Lines before the first section belong to none, and a new line of a section goes after its
    // last line that says something, not after the blank lines and comments ahead of the next.
    if (document_.sections_.empty() || line.kind == IniLineKind::Blank ||
        line.kind == IniLineKind::Comment) {
        return;
    }
    document_.sections_.back().contentEnd = line.end;
    if (line.kind == IniLineKind::Key) {
        AddKey(line);
    }
}

void DcfDocument::Reader::AddSection(const IniLine& line) {
    const std::size_t place = document_.sections_.size();
    document_.sections_.push_back({std::string(line.name), line.number, line.end, {}});
    document_.repeatLines_.push_back(0);
    keys_.Clear();
    const std::optional<DcfSectionId> id = ParseSectionId(line.name);
    const auto sameName = Record(document_.byName_, Lowered(line.name), place);
    const auto sameEntry = id ? Record(document_.byId_, IdKey(*id), place) : std::nullopt;
    NoteSectionRepeat(sameName, sameEntry, line);
}

/// Only the latest earlier section can still lack its repeat: each one before it got the next
/// section of its name or entry when that came.
void DcfDocument::Reader::NoteSectionRepeat(const std::optional<Occurrences>& sameName,
                                            const std::optional<Occurrences>& sameEntry,
                                            const IniLine& line) {
    std::size_t firstLine = 0;
    for (const std::optional<Occurrences>& before : {sameName, sameEntry}) {
        if (!before) {
            continue;
        }
        std::size_t& repeatLine = document_.repeatLines_[before->latest];
        repeatLine = repeatLine == 0 ? line.number : repeatLine;
        const std::size_t first = document_.sections_[before->first].line;
        firstLine = firstLine == 0 ? first : std::min(firstLine, first);
    }
    if (firstLine != 0) {
        document_.repeats_.push_back({std::string(line.name), firstLine, line.number});
    }
}

void DcfDocument::Reader::AddKey(const IniLine& line) {
    DcfSection& section = document_.sections_.back();
    const std::size_t place = section.keys.size();
    DcfKey key{std::string(line.name), line.number, line.valueBegin, line.valueEnd, line.end, 0};
    DropComment(document_.text_, key);
    section.keys.push_back(std::move(key));
    if (const auto before = keys_.Record(section.keys, place)) {
        section.keys[before->latest].repeatIndex = place;
        document_.repeats_.push_back({section.name + "/" + std::string(line.name),
                                      section.keys[before->first].line, line.number});
    }
}

DcfDocument::DcfDocument(std::string text)
    : text_(std::move(text)), lineEnd_(IniLineEnd(text_, kLineEndWithoutLines)) {
    Reader reader(*this);
    for (const IniLine& line : IniLines(text_)) {
        reader.Read(line);
    }
}

const DcfSection* DcfDocument::FindSection(std::string_view name) const {
    const auto found = byName_.find(Lowered(name));
    return found == byName_.end() ? nullptr : &sections_[found->second.first];
}

const DcfSection* DcfDocument::FindSection(const DcfSectionId& id) const {
    const auto found = byId_.find(IdKey(id));
    return found == byId_.end() ? nullptr : &sections_[found->second.first];
}

const DcfKey* DcfDocument::FindKey(const DcfSection& section, std::string_view name) {
    const auto found = std::ranges::find_if(
        section.keys, [name](const DcfKey& key) { return SameName(key.name, name); });
    return found == section.keys.end() ? nullptr : &*found;
}

std::string_view DcfDocument::Value(const DcfKey& key) const {
    return std::string_view(text_).substr(key.valueBegin, key.valueEnd - key.valueBegin);
}

std::size_t DcfDocument::RepeatLine(const DcfSection& section) const {
    return repeatLines_[static_cast<std::size_t>(&section - sections_.data())];
}

const DcfKey* DcfDocument::RepeatOf(const DcfSection& section, const DcfKey& key) {
    return key.repeatIndex == 0 ? nullptr : &section.keys[key.repeatIndex];
}
