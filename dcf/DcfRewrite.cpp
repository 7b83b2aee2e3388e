#include "DcfRewrite.h"

#include "DcfEntries.h"
#include "DcfInteger.h"
#include "signature/CalculateCrc.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

constexpr std::string_view kParameterValue = "ParameterValue";
constexpr std::string_view kNrOfEntries = "NrOfEntries";
constexpr std::string_view kValuesSuffix = "Value";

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
    Rewriter(const DcfDocument& document, std::optional<int> nodeId)
        : document_(document), nodeId_(nodeId) {}

    /// False when the file does not describe the entry.
    bool Store(const DcfEntryWrite& write);
    void AddPendingValueSections();
    std::string Apply() const;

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
    void StoreCompact(const DcfSection& object, const DcfEntryWrite& write);

    const DcfDocument& document_;
    std::optional<int> nodeId_;
    std::vector<Edit> edits_;
    /// Keys to add to compact arrays, by object section: existing "Value" section or none.
    std::map<const DcfSection*, std::vector<DcfEntryWrite>> compactAdditions_;
};

bool SameNumber(const DcfDocument& document, const DcfKey& key, std::int64_t value,
                std::optional<int> nodeId) {
    const DcfInteger stored = ParseDcfInteger(document.Value(key), nodeId);
    return stored.error == DcfIntegerError::None && stored.value == value;
}

void Rewriter::Replace(const DcfKey& key, const DcfEntryWrite& write) {
    if (SameNumber(document_, key, write.value, nodeId_)) {
        return;
    }
    edits_.push_back({key.valueBegin, key.valueEnd - key.valueBegin, write.text, edits_.size()});
    changes.push_back(
        {EntryName(write.entry), key.line, std::string(document_.Value(key)), write.text});
}

std::string Rewriter::OpenLineEnd(const DcfSection& section) const {
    const std::string& text = document_.Text();
    const bool open = section.contentEnd > 0 && text[section.contentEnd - 1] != '\n';
    return open ? std::string(document_.LineEnd()) : std::string();
}

void Rewriter::StoreCompact(const DcfSection& object, const DcfEntryWrite& write) {
    const std::optional<DcfEntry> entry = FindEntry(document_, write.entry.index, write.entry.sub);
    if (entry && entry->key != nullptr && entry->section != &object) {
        Replace(*entry->key, write);
        return;
    }
    if (entry && entry->key != nullptr &&
        SameNumber(document_, *entry->key, write.value, nodeId_)) {
        return;
    }
    compactAdditions_[&object].push_back(write);
    changes.push_back({EntryName(write.entry), 0, {}, write.text});
}

bool Rewriter::Store(const DcfEntryWrite& write) {
    const DcfEntryId& id = write.entry;
    if (const DcfSection* own =
            document_.FindSection(DcfSectionId{DcfSectionId::Kind::SubObject, id.index, id.sub})) {
        if (const DcfKey* key = DcfDocument::FindKey(*own, kParameterValue)) {
            Replace(*key, write);
        } else {
            const std::optional<DcfEntry> entry = FindEntry(document_, id.index, id.sub);
            if (entry && entry->key != nullptr &&
                SameNumber(document_, *entry->key, write.value, nodeId_)) {
                return true;
            }
            Insert(own->contentEnd, NewLine(*own, std::string(kParameterValue) + "=" + write.text));
            changes.push_back({EntryName(id), 0, {}, write.text});
        }
        return true;
    }
    const DcfSection* object = CompactObject(document_, id.index);
    if (object == nullptr || !FindEntry(document_, id.index, id.sub)) {
        return false;
    }
    StoreCompact(*object, write);
    return true;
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
        if (const DcfKey* count = DcfDocument::FindKey(*values, kNrOfEntries)) {
            const DcfInteger before = ParseDcfInteger(document_.Value(*count), std::nullopt);
            if (before.error == DcfIntegerError::None) {
                const std::string after =
                    std::to_string(before.value + static_cast<std::int64_t>(writes.size()));
                edits_.push_back(
                    {count->valueBegin, count->valueEnd - count->valueBegin, after, edits_.size()});
            }
        }
    }
}

std::string Rewriter::Apply() const {
    std::vector<Edit> ordered = edits_;
    std::ranges::sort(ordered, [](const Edit& a, const Edit& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.order < b.order;
    });
    const std::string& text = document_.Text();
    std::string result;
    result.reserve(text.size() + 256);
    std::size_t at = 0;
    for (const Edit& edit : ordered) {
        result.append(text, at, edit.offset - at);
        result += edit.text;
        at = edit.offset + edit.length;
    }
    result.append(text, at, std::string::npos);
    return result;
}

} // namespace

std::string HexText(std::int64_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%0*llX", width, static_cast<unsigned long long>(value));
    return text;
}

std::string SignatureText(std::uint16_t signature) {
    const std::u16string text = FormatSignatureHex(signature);
    return std::string(text.begin(), text.end());
}

DcfRewrite RewriteEntries(const DcfDocument& document, std::span<const DcfEntryWrite> writes,
                          std::optional<int> nodeId) {
    Rewriter rewriter(document, nodeId);
    DcfRewrite rewrite;
    for (const DcfEntryWrite& write : writes) {
        if (!rewriter.Store(write)) {
            rewrite.missingEntry = write.entry;
            return rewrite;
        }
    }
    rewriter.AddPendingValueSections();
    rewrite.text = rewriter.Apply();
    rewrite.changes = std::move(rewriter.changes);
    return rewrite;
}
