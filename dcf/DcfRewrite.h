#pragma once

#include "DcfDocument.h"
#include "files/FileContent.h"
#include "i18n/Messages.h"
#include "signature/ObjectDictionary.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Values stored in a configuration file's text with nothing else changed, byte for byte. Signing
// and the window's save use it; the result is written with WriteDcfFile (DcfFile.h).

/// A value to store in an entry, and the text to store it as.
struct DcfEntryWrite {
    ObjectEntry entry;
    std::int64_t value;
    std::string text;
};

/// One value that a rewrite changes.
struct DcfChange {
    /// The entry ("1301sub5"), or the section and key of a count that changes with it.
    std::string entry;
    /// Line of the value in the file before, 0 for a value the file did not hold.
    std::size_t line = 0;
    /// The text as it stood, empty for a value the file did not hold; for a value added where the
    /// file gave one in another key, that one and the key: "0 (DefaultValue)".
    std::string before;
    std::string after;
};

/// A file's text with values replaced and lines added: pieces of the text as read, which it keeps
/// alive, and of the new texts, one after the other, so that a large file is never held twice.
class DcfEditedText {
public:
    DcfEditedText() = default;
    DcfEditedText(std::shared_ptr<const std::string> original,
                  std::shared_ptr<const std::string> added, std::vector<std::string_view> pieces)
        : original_(std::move(original)), added_(std::move(added)), content_(std::move(pieces)) {}

    const FileContent& Content() const noexcept { return content_; }
    std::string Joined() const { return content_.Joined(); }
    bool empty() const noexcept { return content_.Size() == 0; }

private:
    std::shared_ptr<const std::string> original_;
    std::shared_ptr<const std::string> added_;
    FileContent content_{std::vector<std::string_view>{}};
};

struct DcfRewrite {
    /// Nothing when every entry is in the file and may be written; else the first one that is not
    /// or may not, and why.
    std::optional<ObjectEntry> refusedEntry;
    std::string refusal;
    DcfEditedText text;
    std::vector<DcfChange> changes;
};

/// The file's text with the values stored, and nothing else changed, byte for byte: an entry
/// whose value already comes to the same number (a $NODEID formula included) keeps its text; an
/// entry's own section gets its ParameterValue replaced or added after its last line; an array
/// kept compact gets the value in its "Value" section where its key stands, however the key writes
/// the sub-index, or as a new key (the section made when it is missing, its NrOfEntries the count
/// of its keys). An entry the file does not describe, or describes in a way that cannot be relied
/// on, is never written. Two writes to one place are a fault of the caller: std::logic_error, and
/// nothing is written.
DcfRewrite RewriteEntries(const DcfDocument& document, std::span<const DcfEntryWrite> writes,
                          std::optional<int> nodeId, Language language = kEnglish);
