// The file's values besides the safety part, as the writes a master downloads ahead of it.
#include "DcfOtherWrites.h"

#include "DcfCheck.h"
#include "DcfEntries.h"
#include "DcfKeys.h"
#include "DcfParameterCheck.h"
#include "DcfProfile.h"
#include "common/IniText.h"
#include "common/PrintableText.h"
#include "signature/NumberText.h"
#include "signature/SrdoObjects.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <string_view>

namespace {

/// Restore default parameters: like store parameters (1010h), a command rather than a value.
constexpr std::uint16_t kRestoreDefaults = 0x1011;
/// The concise DCFs a master keeps for its nodes, and program data: domains, no numbers.
constexpr std::uint16_t kConciseDcfs = 0x1F22;
constexpr std::uint16_t kProgramDataFirst = 0x1F50;
constexpr std::uint16_t kProgramDataLast = 0x1F5F;
/// The mapping objects of the receive and of the transmit PDOs; each stands kMappingOffset above
/// its PDO's communication object, and its sub-index 0 counts the entries in use.
constexpr std::uint16_t kReceiveMappingsFirst = 0x1600;
constexpr std::uint16_t kReceiveMappingsLast = 0x17FF;
constexpr std::uint16_t kTransmitMappingsFirst = 0x1A00;
constexpr std::uint16_t kTransmitMappingsLast = 0x1BFF;
constexpr std::uint16_t kMappingOffset = 0x200;
/// A PDO whose COB-ID has this bit takes its mapping and its COB-ID.
constexpr auto kPdoNotValid = static_cast<std::uint32_t>(CobIdBit::kNotValid);

/// REAL32, written in a file as a decimal number and downloaded as its IEEE 754 bits.
constexpr std::uint16_t kReal32 = 0x0008;

/// The data types whose values a master downloads as numbers, by their size in bytes.
struct TypeSize {
    std::uint16_t dataType;
    std::size_t size;
};
constexpr std::array<TypeSize, 8> kTypeSizes{{
    {DataType::kBoolean, 1},
    {DataType::kInteger8, 1},
    {DataType::kUnsigned8, 1},
    {DataType::kInteger16, 2},
    {DataType::kUnsigned16, 2},
    {DataType::kInteger32, 4},
    {DataType::kUnsigned32, 4},
    {kReal32, 4},
}};

/// The access types of entries a master writes.
constexpr std::array<std::string_view, 4> kWrittenAccess{"rw", "wo", "rww", "rwr"};

/// Reasons a refusal lists; more are only counted.
constexpr std::size_t kReasonsListed = 10;

/// Why the values cannot all be written: the first few reasons, and how many more there are.
struct Reasons {
    std::vector<std::string> listed;
    std::size_t more = 0;

    void Add(std::string reason) {
        if (listed.size() < kReasonsListed) {
            listed.push_back(std::move(reason));
        } else {
            ++more;
        }
    }

    std::string Text(Language language) const {
        std::string text;
        for (const std::string& reason : listed) {
            text += (text.empty() ? "" : "; ") + reason;
        }
        if (more > 0) {
            text += "; " + Say(Message::OtherValuesMore, language, {std::to_string(more)});
        }
        return Say(Message::OtherValuesRefused, language, {text});
    }
};

bool InRange(std::uint16_t index, std::uint16_t first, std::uint16_t last) {
    return index >= first && index <= last;
}

/// An entry as one number, so that entries sort by index, then sub-index.
std::uint32_t Key(const ObjectEntry& entry) {
    return static_cast<std::uint32_t>(entry.index) << 8 | entry.sub;
}

ObjectEntry EntryOfKey(std::uint32_t key) {
    return {static_cast<std::uint16_t>(key >> 8), static_cast<std::uint8_t>(key & 0xFF)};
}

/// Every entry a kept section may give a value: a sub-entry's section, a variable's (the object's
/// section, sub-index 0), and each key of a compact array's "Value" section.
std::set<std::uint32_t> DescribedEntries(const DcfDocument& document) {
    std::set<std::uint32_t> entries;
    for (const DcfSection& section : document.Sections()) {
        const std::optional<DcfSectionId> id = ParseSectionId(section.name);
        if (!id) {
            continue;
        }
        if (id->kind != DcfSectionId::Kind::CompactValues) {
            entries.insert(Key({id->index, id->sub}));
            continue;
        }
        for (const DcfKey& key : section.keys) {
            if (const std::optional<int> sub = SubIndexOfKey(key.name)) {
                entries.insert(Key({id->index, static_cast<std::uint8_t>(*sub)}));
            }
        }
    }
    return entries;
}

/// Objects a master does not download as values.
bool IsCommandOrDomain(std::uint16_t index) {
    return index == ObjectIndex::kStoreParameters || index == kRestoreDefaults ||
           index == kConciseDcfs || InRange(index, kProgramDataFirst, kProgramDataLast);
}

/// The SRDOs' objects, 13FEh and 13FFh: the write plan's, in its own order.
bool IsSafetyObject(std::uint16_t index) {
    return InRange(index, Srdo::CommunicationObject(Srdo::kFirst), ObjectIndex::kSrdoSignatures);
}

bool MasterWrites(const DcfEntry& entry) {
    const bool writable = std::ranges::any_of(kWrittenAccess, [&entry](std::string_view access) {
        return SameName(entry.accessType, access);
    });
    return writable && (entry.objFlags & kObjFlagsRefuseWrite) == 0;
}

/// Whether the value is a ParameterValue: the entry's own, or a key of a compact array's "Value"
/// section. A DefaultValue alone leaves the device's own value.
bool GivesParameterValue(const DcfEntry& entry) {
    if (!entry.OwnValue()) {
        return false;
    }
    if (SameName(entry.key->name, kParameterValue)) {
        return true;
    }
    const std::optional<DcfSectionId> id = ParseSectionId(entry.section->name);
    return id && id->kind == DcfSectionId::Kind::CompactValues;
}

std::optional<std::size_t> SizeOfType(std::uint16_t dataType) {
    const auto found = std::ranges::find(kTypeSizes, dataType, &TypeSize::dataType);
    return found == kTypeSizes.end() ? std::nullopt : std::optional(found->size);
}

/// "2000sub1, line 5", where the entry's value stands.
std::string Where(const ObjectEntry& id, const DcfEntry& entry, Language language) {
    return EntryName(id) + (entry.key == nullptr ? "" : LineText(language, entry.key->line));
}

/// The value in size bytes, a negative one in two's complement; nothing where it is no number of
/// the entry's data type, and why goes to the reasons.
std::optional<std::uint32_t> IntegerValue(const DcfDocument& document,
                                          const DcfEntryReading& reading, std::size_t size,
                                          Language language, Reasons& reasons) {
    if (reading.outcome == DcfEntryReading::Outcome::NeedsNodeId) {
        reasons.Add(
            Say(Message::NeedsNodeId, language, {reading.where, WhyNoNodeId(document, language)}));
        return std::nullopt;
    }
    if (reading.outcome == DcfEntryReading::Outcome::Unreadable) {
        reasons.Add(Say(Message::NotANumber, language, {reading.where}));
        return std::nullopt;
    }
    const DataTypeRange range = *RangeOfDataType(*reading.entry.dataType);
    if (reading.value < range.low || reading.value > range.high) {
        reasons.Add(Say(Message::OutOfTypeRange, language,
                        {reading.where, NumberText(reading.value), range.name}));
        return std::nullopt;
    }
    const auto value = static_cast<std::uint32_t>(reading.value);
    return size == sizeof value ? value : value & ((std::uint32_t{1} << (8 * size)) - 1);
}

/// The IEEE 754 bits of a REAL32 written as a decimal number ("1.5", "-2", "1e3"); nothing where
/// the text is another, and why goes to the reasons.
std::optional<std::uint32_t> RealValue(std::string_view text, const std::string& where,
                                       Language language, Reasons& reasons) {
    const std::string_view number = text.starts_with('+') ? text.substr(1) : text;
    float value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        reasons.Add(Say(Message::OutOfTypeRange, language, {where, PrintableText(text), "REAL32"}));
        return std::nullopt;
    }
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
        reasons.Add(Say(Message::OtherValueNotReal, language, {where, PrintableText(text)}));
        return std::nullopt;
    }
    return std::bit_cast<std::uint32_t>(value);
}

/// The write of the entry's value where a master downloads it; nothing where it does not, or
/// where the value cannot be written, and then why goes to the reasons.
std::optional<PlannedWrite> EntryWrite(const DcfDocument& document, const ObjectEntry& id,
                                       std::optional<int> nodeId, Language language,
                                       Reasons& reasons) {
    const DcfEntryReading reading = ReadDcfEntry(document, id, nodeId, language);
    const DcfEntry& entry = reading.entry;
    // A section not read to its end may hold a value to write.
    const bool cut = entry.section != nullptr && entry.section->cut;
    if (reading.outcome == DcfEntryReading::Outcome::Missing ||
        (!cut && !(MasterWrites(entry) && GivesParameterValue(entry)))) {
        return std::nullopt;
    }
    if (reading.outcome == DcfEntryReading::Outcome::Faulty) {
        reasons.Add(reading.where + ": " + entry.fault);
        return std::nullopt;
    }
    const std::string where = Where(id, entry, language);
    if (!entry.dataType) {
        reasons.Add(Say(Message::OtherValueNoDataType, language, {where}));
        return std::nullopt;
    }
    const std::optional<std::size_t> size = SizeOfType(*entry.dataType);
    if (!size) {
        reasons.Add(Say(Message::OtherValueType, language, {where, HexText(*entry.dataType, 4)}));
        return std::nullopt;
    }
    const std::optional<std::uint32_t> value =
        *entry.dataType == kReal32 ? RealValue(document.Value(*entry.key), where, language, reasons)
                                   : IntegerValue(document, reading, *size, language, reasons);
    if (!value) {
        return std::nullopt;
    }
    return PlannedWrite{id, *size, *value, WriteStep::OtherParameter, {}, {}};
}

bool IsPdoMapping(std::uint16_t index) {
    return InRange(index, kReceiveMappingsFirst, kReceiveMappingsLast) ||
           InRange(index, kTransmitMappingsFirst, kTransmitMappingsLast);
}

/// The communication object of the PDO the entry configures; nothing for an entry of no PDO.
std::optional<std::uint16_t> PdoOf(std::uint16_t index) {
    if (IsPdoMapping(index)) {
        return static_cast<std::uint16_t>(index - kMappingOffset);
    }
    if (InRange(index, ObjectIndex::kReceivePdosFirst, ObjectIndex::kReceivePdosLast) ||
        InRange(index, ObjectIndex::kTransmitPdosFirst, ObjectIndex::kTransmitPdosLast)) {
        return index;
    }
    return std::nullopt;
}

/// One PDO's writes of the file, by their part in configuring it.
struct PdoWrites {
    std::uint16_t communication = 0;
    std::optional<PlannedWrite> cobId;
    std::vector<PlannedWrite> parameters;
    std::optional<PlannedWrite> count;
    std::vector<PlannedWrite> mapping;

    void Add(const PlannedWrite& write) {
        if (IsPdoMapping(write.entry.index)) {
            write.entry.sub == SubIndex::kHighest ? count.emplace(write)
                                                  : mapping.emplace_back(write);
        } else {
            write.entry.sub == SubIndex::kPdoCobId ? cobId.emplace(write)
                                                   : parameters.emplace_back(write);
        }
    }
};

PlannedWrite WithValue(PlannedWrite write, std::uint32_t value) {
    write.value = value;
    return write;
}

/// Refuses a mapping that cannot be written in an order a device takes: one whose PDO cannot be
/// made not valid first, or whose entries would stay unused for want of their count.
bool MappingWritable(const PdoWrites& pdo, Language language, Reasons& reasons) {
    const auto mappingIndex = static_cast<std::uint16_t>(pdo.communication + kMappingOffset);
    const ObjectEntry given = pdo.mapping.empty() ? ObjectEntry{mappingIndex, SubIndex::kHighest}
                                                  : pdo.mapping.front().entry;
    if ((pdo.count || !pdo.mapping.empty()) && !pdo.cobId) {
        reasons.Add(Say(Message::PdoMappingWithoutCobId, language,
                        {EntryName(given), EntryName({pdo.communication, SubIndex::kPdoCobId})}));
        return false;
    }
    if (!pdo.mapping.empty() && !pdo.count) {
        reasons.Add(Say(Message::PdoMappingWithoutCount, language,
                        {EntryName(given), EntryName({mappingIndex, SubIndex::kHighest})}));
        return false;
    }
    return true;
}

/// The PDO's writes in the order a device takes them: not valid, its parameters, its mapping
/// cleared, written and counted, and its COB-ID as the file gives it. A value that the first
/// write of its entry already gives is not written again.
void AppendPdo(const PdoWrites& pdo, Language language, Reasons& reasons,
               std::vector<PlannedWrite>& ordered) {
    if (!MappingWritable(pdo, language, reasons)) {
        return;
    }
    const bool validLast = pdo.cobId && pdo.cobId->size == sizeof kPdoNotValid &&
                           (pdo.cobId->value & kPdoNotValid) == 0;
    if (pdo.cobId) {
        ordered.push_back(validLast ? WithValue(*pdo.cobId, pdo.cobId->value | kPdoNotValid)
                                    : *pdo.cobId);
    }
    ordered.insert(ordered.end(), pdo.parameters.begin(), pdo.parameters.end());
    if (pdo.count) {
        ordered.push_back(WithValue(*pdo.count, 0));
    }
    ordered.insert(ordered.end(), pdo.mapping.begin(), pdo.mapping.end());
    if (pdo.count && pdo.count->value != 0) {
        ordered.push_back(*pdo.count);
    }
    if (validLast) {
        ordered.push_back(*pdo.cobId);
    }
}

/// The writes, in index order, each PDO's gathered where its first entry stands.
std::vector<PlannedWrite> InDeviceOrder(const std::vector<PlannedWrite>& writes, Language language,
                                        Reasons& reasons) {
    std::map<std::uint16_t, PdoWrites> pdos;
    for (const PlannedWrite& write : writes) {
        if (const std::optional<std::uint16_t> pdo = PdoOf(write.entry.index)) {
            pdos[*pdo].communication = *pdo;
            pdos[*pdo].Add(write);
        }
    }
    std::vector<PlannedWrite> ordered;
    for (const PlannedWrite& write : writes) {
        const std::optional<std::uint16_t> pdo = PdoOf(write.entry.index);
        if (!pdo) {
            ordered.push_back(write);
        } else if (const auto found = pdos.find(*pdo); found != pdos.end()) {
            AppendPdo(found->second, language, reasons, ordered);
            pdos.erase(found);
        }
    }
    return ordered;
}

} // namespace

const DcfInterest& EveryObjectInterest() {
    static const DcfInterest interest = [] {
        DcfInterest kept = EveryProfileInterest();
        kept.objects.set();
        return kept;
    }();
    return interest;
}

DcfOtherWrites OtherParameterWrites(const DcfDocument& document,
                                    std::span<const ObjectEntry> excluded,
                                    std::optional<int> nodeId, Language language) {
    std::vector<std::uint32_t> left;
    std::ranges::transform(excluded, std::back_inserter(left), Key);
    std::ranges::sort(left);
    const std::optional<int> id = DcfNodeId(document, nodeId);
    Reasons reasons;
    std::vector<PlannedWrite> writes;
    for (const std::uint32_t key : DescribedEntries(document)) {
        const ObjectEntry entry = EntryOfKey(key);
        if (IsCommandOrDomain(entry.index) || IsSafetyObject(entry.index) ||
            std::ranges::binary_search(left, key)) {
            continue;
        }
        if (std::optional<PlannedWrite> write =
                EntryWrite(document, entry, id, language, reasons)) {
            writes.push_back(std::move(*write));
        }
    }
    std::vector<PlannedWrite> ordered = InDeviceOrder(writes, language, reasons);
    if (!reasons.listed.empty()) {
        return {{}, reasons.Text(language)};
    }
    return {std::move(ordered), {}};
}
