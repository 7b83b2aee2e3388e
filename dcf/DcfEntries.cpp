#include "DcfEntries.h"

#include "DcfInteger.h"
#include "DcfKeys.h"
#include "common/IniText.h"
#include "common/PrintableText.h"

#include <charconv>
#include <cstdio>
#include <initializer_list>

namespace {

/// Access types under which a master leaves the device's own value.
constexpr std::string_view kReadOnly = "ro";
constexpr std::string_view kConstant = "const";
constexpr int kSubIndexMax = 0xFF;

/// The first of the keys that is present with a value.
const DcfKey* ValueKey(const DcfSection& section, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        const DcfKey* key = DcfDocument::FindKey(section, name);
        if (key != nullptr && key->valueEnd > key->valueBegin) {
            return key;
        }
    }
    return nullptr;
}

void AddFault(DcfEntry& entry, const std::string& text) {
    entry.fault += (entry.fault.empty() ? "" : "; ") + text;
}

/// Notes in entry.fault each of the section and its keys that the file gives twice.
void NoteRepeats(const DcfDocument& document, const DcfSection& section,
                 std::initializer_list<std::string_view> keys, Language language, DcfEntry& entry) {
    if (section.cut) {
        AddFault(entry, Say(Message::SectionNotRead, language, {"[" + section.name + "]"}));
    }
    if (const std::size_t repeat = document.RepeatLine(section)) {
        AddFault(entry, GivenTwice(language, "[" + section.name + "]", section.line, repeat));
    }
    for (const std::string_view name : keys) {
        const DcfKey* key = DcfDocument::FindKey(section, name);
        const DcfKey* repeat = key == nullptr ? nullptr : DcfDocument::RepeatOf(section, *key);
        if (repeat != nullptr) {
            AddFault(entry, GivenTwice(language, "[" + section.name + "] " + key->name, key->line,
                                       repeat->line));
        }
    }
}

std::optional<std::uint16_t> DataTypeOf(const DcfDocument& document, const DcfSection& section) {
    const DcfKey* key = DcfDocument::FindKey(section, kDataType);
    if (key == nullptr) {
        return std::nullopt;
    }
    const DcfInteger type = ParseDcfInteger(document.Value(*key), std::nullopt);
    if (type.error != DcfIntegerError::None || type.value < 0 || type.value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(type.value);
}

/// Notes in entry.fault an ObjFlags that cannot be read; the bits of a readable one are added to
/// entry.objFlags.
void ReadObjFlags(const DcfDocument& document, const DcfSection& section, Language language,
                  DcfEntry& entry) {
    const DcfKey* key = DcfDocument::FindKey(section, kObjFlags);
    if (key == nullptr) {
        return;
    }
    const DcfInteger flags = ParseDcfInteger(document.Value(*key), std::nullopt);
    if (flags.error != DcfIntegerError::None || flags.value < 0 || flags.value > UINT32_MAX) {
        AddFault(entry, Say(Message::NotA32BitNumber, language,
                            {"[" + section.name + "] " + key->name + LineText(language, key->line),
                             PrintableText(document.Value(*key))}));
        return;
    }
    entry.objFlags |= flags.value;
}

std::string_view AccessTypeOf(const DcfDocument& document, const DcfSection& section) {
    const DcfKey* key = DcfDocument::FindKey(section, kAccessType);
    return key == nullptr ? std::string_view() : document.Value(*key);
}

/// The entry's description in the object's section: its data type, access type and repeats.
DcfEntry Described(const DcfDocument& document, const DcfSection& section, bool compact,
                   Language language) {
    DcfEntry entry;
    entry.section = &section;
    entry.dataType = DataTypeOf(document, section);
    entry.accessType = AccessTypeOf(document, section);
    entry.compact = compact;
    NoteRepeats(document, section,
                {kParameterValue, kDefaultValue, kDataType, kAccessType, kCompactSubObj, kObjFlags},
                language, entry);
    ReadObjFlags(document, section, language, entry);
    return entry;
}

/// The keys of the "Value" section that stand for the sub-index: the first, and a later one
/// written the same or another way ("1" and "01"), if any.
std::pair<const DcfKey*, const DcfKey*> SubIndexKeys(const DcfSection& values, std::uint8_t sub) {
    std::pair<const DcfKey*, const DcfKey*> found;
    for (const DcfKey& key : values.keys) {
        if (SubIndexOfKey(key.name) != sub) {
            continue;
        }
        if (found.first != nullptr) {
            found.second = &key;
            break;
        }
        found.first = &key;
    }
    return found;
}

/// Notes in entry.fault a count of the "Value" section's keys that is no count: a reader may
/// take it for any number of them, and a rewrite would have to guess it.
void NoteUnreadableCount(const DcfDocument& document, const DcfSection& values, Language language,
                         DcfEntry& entry) {
    const DcfKey* count = DcfDocument::FindKey(values, kNrOfEntries);
    if (count == nullptr) {
        return;
    }
    const DcfInteger number = ParseDcfInteger(document.Value(*count), std::nullopt);
    if (number.error == DcfIntegerError::None && number.value >= 0 &&
        number.value <= kSubIndexMax) {
        return;
    }
    AddFault(entry, Say(Message::NotAnEntryCount, language,
                        {"[" + values.name + "] " + count->name + LineText(language, count->line),
                         PrintableText(document.Value(*count))}));
}

DcfEntry CompactEntry(const DcfDocument& document, const DcfSection& object, std::uint16_t index,
                      std::uint8_t sub, Language language) {
    DcfEntry entry = Described(document, object, true, language);
    if (sub == SubIndex::kHighest) {
        entry.key = DcfDocument::FindKey(object, kCompactSubObj);
        return entry;
    }
    const DcfSection* values =
        document.FindSection(DcfSectionId{DcfSectionId::Kind::CompactValues, index, 0});
    const auto shared = [&object](DcfEntry& entry) {
        entry.key = ValueKey(object, {kParameterValue, kDefaultValue});
        entry.sharedValue = true;
        return entry;
    };
    if (values == nullptr) {
        return shared(entry);
    }
    // A second "Value" section may hold the key the first lacks: which counts is anyone's guess.
    NoteRepeats(document, *values, {}, language, entry);
    NoteUnreadableCount(document, *values, language, entry);
    const auto [key, repeat] = SubIndexKeys(*values, sub);
    if (key == nullptr) {
        return shared(entry);
    }
    const std::string where = "[" + values->name + "] " + key->name + LineText(language, key->line);
    if (repeat != nullptr) {
        AddFault(entry,
                 GivenTwice(language,
                            "[" + values->name + "] " +
                                Say(Message::SubIndexNumber, language, {std::to_string(sub)}),
                            key->line, repeat->line));
    }
    if (key->valueEnd == key->valueBegin) {
        AddFault(entry, Say(Message::ValueEmpty, language, {where}));
    }
    entry.section = values;
    entry.key = key;
    return entry;
}

/// CompactSubObj of the object: 0 where it has none; nothing where it cannot be read.
std::optional<int> CompactCount(const DcfDocument& document, const DcfSection& object) {
    const DcfKey* compact = DcfDocument::FindKey(object, kCompactSubObj);
    if (compact == nullptr) {
        return 0;
    }
    const DcfInteger count = ParseDcfInteger(document.Value(*compact), std::nullopt);
    if (count.error != DcfIntegerError::None || count.value < 0 || count.value > kSubIndexMax) {
        return std::nullopt;
    }
    return static_cast<int>(count.value);
}

DcfEntry UnreadableCompactCount(const DcfDocument& document, const DcfSection& object,
                                Language language) {
    DcfEntry entry = Described(document, object, true, language);
    const DcfKey& key = *DcfDocument::FindKey(object, kCompactSubObj);
    AddFault(entry, Say(Message::NotASubEntryCount, language,
                        {"[" + object.name + "] " + key.name + LineText(language, key.line),
                         PrintableText(document.Value(key))}));
    return entry;
}

/// Notes in entry.fault that the entry has a section of its own in an array kept compact, where
/// either gives it a value: one reader takes the sub-index's section, another the array's value
/// (its "Value" section's, or the one the array gives every sub-index).
void NoteCompactTwin(const DcfEntry& twin, Language language, DcfEntry& entry) {
    if (entry.key == nullptr && twin.key == nullptr) {
        return;
    }
    const std::string compact =
        "[" + twin.section->name + "]" + (twin.key == nullptr ? "" : " " + twin.key->name);
    const std::size_t ownLine = entry.key == nullptr ? entry.section->line : entry.key->line;
    const std::size_t compactLine = twin.key == nullptr ? twin.section->line : twin.key->line;
    AddFault(entry, Say(Message::SameEntryTwice, language,
                        {"[" + entry.section->name + "]", compact, std::to_string(ownLine),
                         std::to_string(compactLine)}));
}

/// Whether the object is a variable: its section is its only entry's, sub-index 0.
bool IsVariable(const DcfDocument& document, const DcfSection& object) {
    const DcfKey* type = DcfDocument::FindKey(object, kObjectType);
    return type == nullptr ||
           ParseDcfInteger(document.Value(*type), std::nullopt).value == kObjectTypeVariable;
}

} // namespace

std::string EntryName(const ObjectEntry& entry) {
    char name[16];
    std::snprintf(name, sizeof name, "%04Xsub%X", static_cast<unsigned>(entry.index),
                  static_cast<unsigned>(entry.sub));
    return name;
}

std::string LineText(Language language, std::size_t line) {
    return Say(Message::LineAt, language, {std::to_string(line)});
}

std::string GivenTwice(Language language, const std::string& what, std::size_t first,
                       std::size_t second) {
    return Say(Message::GivenTwice, language,
               {what, std::to_string(first), std::to_string(second)});
}

std::optional<int> SubIndexOfKey(std::string_view name) {
    const bool hex = name.starts_with("0x") || name.starts_with("0X");
    if (hex) {
        name.remove_prefix(2);
    }
    int sub = 0;
    const auto [end, error] =
        std::from_chars(name.data(), name.data() + name.size(), sub, hex ? 16 : 10);
    if (name.empty() || error != std::errc() || end != name.data() + name.size() || sub < 0 ||
        sub > kSubIndexMax) {
        return std::nullopt;
    }
    return sub;
}

bool DcfEntry::ReadOnly() const {
    return SameName(accessType, kReadOnly) || SameName(accessType, kConstant);
}

const DcfSection* CompactObject(const DcfDocument& document, std::uint16_t index) {
    const DcfSection* object =
        document.FindSection(DcfSectionId{DcfSectionId::Kind::Object, index, 0});
    return object != nullptr && CompactCount(document, *object).value_or(0) > 0 ? object : nullptr;
}

std::optional<DcfEntry> FindEntry(const DcfDocument& document, const ObjectEntry& id,
                                  Language language) {
    const DcfSection* object =
        document.FindSection(DcfSectionId{DcfSectionId::Kind::Object, id.index, 0});
    const std::optional<int> count =
        object == nullptr ? std::optional<int>(0) : CompactCount(document, *object);
    const bool compact = count && *count > 0 && id.sub <= *count;
    if (const DcfSection* own =
            document.FindSection(DcfSectionId{DcfSectionId::Kind::SubObject, id.index, id.sub})) {
        DcfEntry entry = Described(document, *own, false, language);
        entry.key = ValueKey(*own, {kParameterValue, kDefaultValue});
        if (object != nullptr) { // the object's flags hold for each of its entries
            ReadObjFlags(document, *object, language, entry);
        }
        if (compact) {
            NoteCompactTwin(CompactEntry(document, *object, id.index, id.sub, language), language,
                            entry);
        }
        return entry;
    }
    if (object == nullptr) {
        return std::nullopt;
    }
    if (!count) {
        return UnreadableCompactCount(document, *object, language);
    }
    if (compact) {
        return CompactEntry(document, *object, id.index, id.sub, language);
    }
    if (*count == 0 && id.sub == SubIndex::kHighest && IsVariable(document, *object)) {
        DcfEntry entry = Described(document, *object, false, language);
        entry.key = ValueKey(*object, {kParameterValue, kDefaultValue});
        return entry;
    }
    return std::nullopt;
}
