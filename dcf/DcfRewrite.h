#pragma once

#include "DcfDocument.h"
#include "DcfSignatureObjects.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// A value to store in an entry, and the text to store it as.
struct DcfEntryWrite {
    DcfEntryId entry;
    std::int64_t value;
    std::string text;
};

/// One value that a rewrite changes.
struct DcfChange {
    std::string entry;
    /// Line of the value in the file before, 0 for a value the file did not hold.
    std::size_t line = 0;
    /// The text as it stood, empty for a value the file did not hold.
    std::string before;
    std::string after;
};

struct DcfRewrite {
    /// Nothing when every entry is in the file; else the first one that is not.
    std::optional<DcfEntryId> missingEntry;
    std::string text;
    std::vector<DcfChange> changes;
};

/// The file's text with the values stored, and nothing else changed, byte for byte: an entry
/// whose value already comes to the same number (a $NODEID formula included) keeps its text; an
/// entry's own section gets its ParameterValue replaced or added after its last line; an array
/// kept compact gets the value in its "Value" section, which is made when it is missing. An entry
/// the file does not describe is never added.
DcfRewrite RewriteEntries(const DcfDocument& document, std::span<const DcfEntryWrite> writes,
                          std::optional<int> nodeId);

/// "0x" and upper-case hexadecimal digits, at least width of them.
std::string HexText(std::int64_t value, int width = 0);

/// A signature as the window shows it: "0x" and four upper-case hexadecimal digits.
std::string SignatureText(std::uint16_t signature);
