#include "DcfDocumentBuilder.h"

#include "DcfEntryBit.h"

#include <algorithm>
#include <new>

namespace {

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
        if (id) {
            NoteOtherEntry(line, *id);
        } else {
            NoteOtherName(line);
        }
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
    if (Occurrences* before = KeptBefore(line, id, place)) {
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

Occurrences* DcfDocument::Builder::KeptBefore(const DcfSectionLine& line,
                                              const std::optional<DcfSectionId>& id,
                                              std::size_t place) {
    if (id) {
        const auto [found, added] =
            keptEntries_.try_emplace(EntryBit(*id), Occurrences{place, place});
        return added ? nullptr : &found->second;
    }
    const auto found = std::ranges::find_if(
        keptNames_, [&](const auto& kept) { return SameName(kept.first, line.name); });
    if (found != keptNames_.end()) {
        return &found->second;
    }
    keptNames_.emplace_back(std::string(line.name), Occurrences{place, place});
    return nullptr;
}

void DcfDocument::Builder::NoteRepeat(DcfRepeat repeat) {
    if (document_.repeats_.size() < kRepeatsListed) {
        document_.repeats_.push_back(std::move(repeat));
    } else {
        ++document_.repeatsNotListed_;
    }
}

void DcfDocument::Builder::NoteOtherEntry(const DcfSectionLine& line, const DcfSectionId& id) {
    if (!seen_) {
        seen_.reset(static_cast<std::uint64_t*>(std::calloc(kEntryBits / 64, 8)));
        if (!seen_) {
            throw std::bad_alloc();
        }
    }
    const std::size_t bit = EntryBit(id);
    std::uint64_t& word = seen_.get()[bit / 64];
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    if ((word & mask) != 0 && document_.repeats_.size() < kRepeatsListed) {
        unplaced_.emplace_back(document_.repeats_.size(), bit);
    }
    if ((word & mask) != 0) {
        NoteRepeat({std::string(line.name), 0, line.number});
    }
    word |= mask;
}

void DcfDocument::Builder::NoteOtherName(const DcfSectionLine& line) {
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
