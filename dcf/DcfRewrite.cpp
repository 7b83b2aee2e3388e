#include "DcfRewrite.h"

#include "DcfEntries.h"
#include "DcfInteger.h"
#include "DcfKeys.h"
#include "common/IniText.h"
#include "signature/CalculateCrc.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace {

/// Replaces length bytes at offset; inserts where length is 0.
struct Edit {
    std::size_t offset;
    std::size_t length;
    std::string text;
    std::size_t order;
};

/// The edits that make up a rewrite, with what they change.
class Rewriter {
public:
    Rewriter(const DcfDocument& document, std::optional<int> nodeId, Language language)
        : document_(document), nodeId_(nodeId), language_(language) {}

    /// Why the entry may not be written; empty when it is stored.
    std::string Store(const DcfEntryWrite& write);
    void AddPendingValueSections();
    DcfEditedText Apply() const;

    std::vector<DcfChange> changes;

private:
    void Replace(const DcfKey& key, const DcfEntryWrite& write);
    void Insert(std::size_t offset, std::string text) {
        edits_.push_back({offset, 0, std::move(text), edits_.size()});
    }
    /// A line end where the section's last line has none, so that text added after it starts a
    /// line of its own.
    std::string OpenLineEnd(const DcfSection& section) const;
    /// A new line after the section's last line.
    std::string NewLine(const DcfSection& section, std::string_view line) const {
        return OpenLineEnd(section).append(line).append(document_.LineEnd());
    }
    void StoreCompact(const DcfSection& object, const DcfEntry& entry, const DcfEntryWrite& write);
    /// Sets the NrOfEntries of a "Value" section to the count of its keys once added are added.
    void CountKeys(const DcfSection& values, std::size_t added);

    const DcfDocument& document_;
    std::optional<int> nodeId_;
    Language language_;
    std::vector<Edit> edits_;
    /// Keys to add to compact arrays, by object section: existing "Value" section or none.
    std::map<const DcfSection*, std::vector<DcfEntryWrite>> compactAdditions_;
};

bool SameNumber(const DcfDocument& document, const DcfKey& key, std::int64_t value,
                std::optional<int> nodeId) {
    const DcfInteger stored = ParseDcfInteger(document.Value(key), nodeId);
    return stored.error == DcfIntegerError::None && stored.value == value;
}

/// The change of an entry whose value is added: before it, the value the file gave it elsewhere
/// (its DefaultValue, or the one a compact array shares), named by its key as a check shows it.
DcfChange AddedValue(const DcfDocument& document, const DcfEntry& entry,
                     const DcfEntryWrite& write) {
    if (entry.key == nullptr) {
        return {EntryName(write.entry), 0, {}, write.text};
    }
    return {EntryName(write.entry), 0,
            std::string(document.Value(*entry.key)) + " (" + entry.key->name + ")", write.text};
}

void Rewriter::Replace(const DcfKey& key, const DcfEntryWrite& write) {
    if (SameNumber(document_, key, write.value, nodeId_)) {
        return;
    }
    // A value the file gives as a $NODEID formula stays one, so that the file still follows its
    // node when the node-ID changes; one it gives in decimal stays decimal.
    const std::string_view before = document_.Value(key);
    const std::optional<std::string> formula =
        nodeId_ ? NodeIdFormulaLike(before, write.value, *nodeId_) : std::nullopt;
    const std::string text =
        formula ? *formula : DecimalLike(before, write.value).value_or(write.text);
    edits_.push_back({key.valueBegin, key.valueEnd - key.valueBegin, text, edits_.size()});
    changes.push_back({EntryName(write.entry), key.line, std::string(before), text});
}

std::string Rewriter::OpenLineEnd(const DcfSection& section) const {
    const bool open =
        LastLineOpen(std::string_view(document_.Text()).substr(0, section.contentEnd));
    return open ? std::string(document_.LineEnd()) : std::string();
}

void Rewriter::StoreCompact(const DcfSection& object, const DcfEntry& entry,
                            const DcfEntryWrite& write) {
    if (entry.key != nullptr && entry.section != &object) {
        Replace(*entry.key, write);
        return;
    }
    if (entry.key != nullptr && SameNumber(document_, *entry.key, write.value, nodeId_)) {
        return;
    }
    compactAdditions_[&object].push_back(write);
    changes.push_back(AddedValue(document_, entry, write));
}

std::string Rewriter::Store(const DcfEntryWrite& write) {
    const std::optional<DcfEntry> entry = FindEntry(document_, write.entry, language_);
    if (!entry) {
        return Say(Message::NoEntryNotAdded, language_, {EntryName(write.entry)});
    }
    if (!entry->fault.empty()) {
        return EntryName(write.entry) + ": " + entry->fault;
    }
    if (!entry->compact) {
        if (const DcfKey* key = DcfDocument::FindKey(*entry->section, kParameterValue)) {
            Replace(*key, write);
        } else if (entry->key == nullptr ||
                   !SameNumber(document_, *entry->key, write.value, nodeId_)) {
            Insert(entry->section->contentEnd,
                   NewLine(*entry->section, std::string(kParameterValue) + "=" + write.text));
            changes.push_back(AddedValue(document_, *entry, write));
        }
        return {};
    }
    const DcfSection* object = CompactObject(document_, write.entry.index);
    if (object == nullptr || write.entry.sub == SubIndex::kHighest) {
        return Say(Message::CompactCountNotWritten, language_, {EntryName(write.entry)});
    }
    StoreCompact(*object, *entry, write);
    return {};
}

void Rewriter::CountKeys(const DcfSection& values, std::size_t added) {
    const DcfKey* count = DcfDocument::FindKey(values, kNrOfEntries);
    if (count == nullptr) {
        return;
    }
    const std::size_t keys = static_cast<std::size_t>(std::ranges::count_if(
        values.keys, [](const DcfKey& key) { return SubIndexOfKey(key.name).has_value(); }));
    const std::string after = std::to_string(keys + added);
    if (document_.Value(*count) != after) {
        edits_.push_back(
            {count->valueBegin, count->valueEnd - count->valueBegin, after, edits_.size()});
        changes.push_back({values.name + " " + count->name, count->line,
                           std::string(document_.Value(*count)), after});
    }
}

void Rewriter::AddPendingValueSections() {
    for (const auto& [object, writes] : compactAdditions_) {
        const std::uint16_t index = writes.front().entry.index;
        const DcfSection* values =
            document_.FindSection(DcfSectionId{DcfSectionId::Kind::CompactValues, index, 0});
        std::string lines;
        for (const DcfEntryWrite& write : writes) {
            lines += std::to_string(write.entry.sub) + "=" + write.text;
            lines += document_.LineEnd();
        }
        if (values == nullptr) {
            // A section of its own after the object's, set off by a blank line.
            const std::string lineEnd(document_.LineEnd());
            Insert(object->contentEnd, OpenLineEnd(*object) + lineEnd + "[" + object->name +
                                           std::string(kValuesSuffix) + "]" + lineEnd +
                                           std::string(kNrOfEntries) + "=" +
                                           std::to_string(writes.size()) + lineEnd + lines);
            continue;
        }
        Insert(values->contentEnd, OpenLineEnd(*values) + lines);
        CountKeys(*values, writes.size());
    }
}

DcfEditedText Rewriter::Apply() const {
    std::vector<Edit> ordered = edits_;
    std::ranges::sort(ordered, [](const Edit& a, const Edit& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.order < b.order;
    });
    auto added = std::make_shared<std::string>();
    for (const Edit& edit : ordered) {
        *added += edit.text;
    }
    const std::string_view text = document_.Text();
    std::vector<std::string_view> pieces;
    std::size_t at = 0;
    std::size_t addedAt = 0;
    for (const Edit& edit : ordered) {
        // Insertions may share a place; a replacement must have its bytes to itself.
        if (edit.offset < at) {
            throw std::logic_error("two changes of one place of the file at byte " +
                                   std::to_string(edit.offset));
        }
        pieces.push_back(text.substr(at, edit.offset - at));
        pieces.push_back(std::string_view(*added).substr(addedAt, edit.text.size()));
        addedAt += edit.text.size();
        at = edit.offset + edit.length;
    }
    pieces.push_back(text.substr(at));
    return {document_.SharedText(), std::move(added), std::move(pieces)};
}

} // namespace

DcfRewrite RewriteEntries(const DcfDocument& document, std::span<const DcfEntryWrite> writes,
                          std::optional<int> nodeId, Language language) {
    Rewriter rewriter(document, nodeId, language);
    DcfRewrite rewrite;
    for (const DcfEntryWrite& write : writes) {
        std::string refusal = rewriter.Store(write);
        if (!refusal.empty()) {
            rewrite.refusedEntry = write.entry;
            rewrite.refusal = std::move(refusal);
            return rewrite;
        }
    }
    rewriter.AddPendingValueSections();
    rewrite.text = rewriter.Apply();
    rewrite.changes = std::move(rewriter.changes);
    return rewrite;
}
