#pragma once

#include "DcfDocument.h"
#include "i18n/Messages.h"
#include "signature/ObjectDictionary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Finding an object dictionary entry's value in a configuration file, in its own section or in a
// compact array, and the wording messages about entries share ("1301sub5", ", line 9").

/// "1301sub5", as configuration files name the entry's section.
std::string EntryName(const ObjectEntry& entry);

/// ", line 9", after what the file says there.
std::string LineText(Language language, std::size_t line);

/// "[1301sub2] is given twice (lines 178 and 515)"
std::string GivenTwice(Language language, const std::string& what, std::size_t first,
                       std::size_t second);

/// Where the value of one object dictionary entry stands in a file.
struct DcfEntry {
    /// The section that holds the value: the entry's own, or for an array kept compact, its
    /// "Value" section or the object's section.
    const DcfSection* section = nullptr;
    /// The key whose value is the entry's; nullptr when the entry is described without one.
    const DcfKey* key = nullptr;
    /// DataType of the entry, when the file says it.
    std::optional<std::uint16_t> dataType;
    /// AccessType of the entry as the file writes it; empty when it says none.
    std::string_view accessType;
    /// Kept in an array written with CompactSubObj.
    bool compact = false;
    /// The value is a compact array's one for every sub-entry its "Value" section leaves out.
    bool sharedValue = false;
    /// ObjFlags of the entry's section; 0 where it gives none.
    std::int64_t objFlags = 0;
    /// Why the file's description of the entry cannot be relied on (given twice, an empty or
    /// unreadable value of a compact array), with the lines; empty when it can.
    std::string fault;

    /// A master does not download an entry it may only read: the device keeps its own value.
    bool ReadOnly() const;
    /// Whether the file gives the entry a value of its own, not one shared by the array.
    bool OwnValue() const { return key != nullptr && !sharedValue; }
};

/// The entry as the file describes it: "ParameterValue" over "DefaultValue" in its own section
/// "1301sub5", or in an array written with CompactSubObj, its key in the "13FFValue" section over
/// the object's own values; there the key is the sub-index however written ("1", "01", "0x1").
/// Sub-index 0 of a variable (ObjectType 0x7, or none given) is the object's own section "13FE".
/// Nothing when the file does not describe the entry.
std::optional<DcfEntry> FindEntry(const DcfDocument& document, const ObjectEntry& entry,
                                  Language language = kEnglish);

/// The sub-index a key of a compact array's "Value" section stands for: decimal, leading zeros
/// allowed, or "0x" hexadecimal; nothing for a key that is no sub-index (NrOfEntries).
std::optional<int> SubIndexOfKey(std::string_view name);

/// The object's section when it keeps its sub-entries compact (CompactSubObj above 0).
const DcfSection* CompactObject(const DcfDocument& document, std::uint16_t index);
