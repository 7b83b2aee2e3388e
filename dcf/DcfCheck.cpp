#include "DcfCheck.h"

#include "DcfEntries.h"
#include "DcfInteger.h"
#include "DcfKeys.h"
#include "DcfRewrite.h"
#include "common/PrintableText.h"
#include "signature/AcceptedValuesText.h"
#include "signature/RecordFromValues.h"

#include <algorithm>

namespace {

/// How one entry came out of the file.
struct EntryReading {
    enum class Outcome {
        Value,
        Missing,
        NeedsNodeId,
        Unreadable,
        /// The file describes the entry in a way that cannot be relied on.
        Faulty,
    } outcome = Outcome::Missing;
    std::int64_t value = 0;
    std::string where;
    DcfEntry entry;
};

EntryReading ReadEntry(const DcfDocument& document, const ObjectEntry& id,
                       std::optional<int> nodeId, MessageLanguage language) {
    const std::optional<DcfEntry> entry = FindEntry(document, id, language);
    if (entry && !entry->fault.empty()) {
        return {EntryReading::Outcome::Faulty, 0, EntryName(id), *entry};
    }
    if (!entry || entry->key == nullptr) {
        // A description without a value still says what the entry is.
        return {EntryReading::Outcome::Missing, 0, EntryName(id), entry.value_or(DcfEntry{})};
    }
    EntryReading reading{EntryReading::Outcome::Value, 0,
                         EntryName(id) + std::string(InLanguage(language, ", line ", ", Zeile ")) +
                             std::to_string(entry->key->line),
                         *entry};
    const DcfInteger number = ParseDcfInteger(document.Value(*entry->key), nodeId);
    if (number.error == DcfIntegerError::NoNodeId) {
        reading.outcome = EntryReading::Outcome::NeedsNodeId;
    } else if (number.error != DcfIntegerError::None) {
        reading.outcome = EntryReading::Outcome::Unreadable;
        reading.where += ": \"" + PrintableText(document.Value(*entry->key)) + "\"";
    }
    reading.value = number.value;
    return reading;
}

/// Problems of one signature, sorted by how they decide the verdict.
struct Problems {
    std::vector<std::string> refused;
    std::vector<std::string> incomplete;
    int missing = 0;
    MessageLanguage language = MessageLanguage::English;

    void Refuse(std::string text) { refused.push_back(std::move(text)); }
    std::string Say(std::string_view english, std::string_view german) const {
        return std::string(InLanguage(language, english, german));
    }
    void Lack(std::string text) { incomplete.push_back(std::move(text)); }
};

/// The parameter's value wherever the file gives a number, accepted or not.
std::optional<std::int64_t> CheckParameter(const DcfDocument& document, const FieldRule& rule,
                                           std::optional<int> nodeId, Problems& problems) {
    const EntryReading reading = ReadEntry(document, rule.entry, nodeId, problems.language);
    const std::string field = " (" + std::string(rule.name) + ")";
    switch (reading.outcome) {
    case EntryReading::Outcome::Missing:
        ++problems.missing;
        problems.Lack(reading.where + field + problems.Say(" is missing", " fehlt"));
        return std::nullopt;
    case EntryReading::Outcome::NeedsNodeId:
        problems.Lack(reading.where + field +
                      problems.Say(" needs the node-ID; the file names none, or more than one",
                                   " braucht die Knotennummer; die Datei nennt keine oder mehr "
                                   "als eine"));
        return std::nullopt;
    case EntryReading::Outcome::Unreadable:
        problems.Refuse(reading.where + field +
                        problems.Say(" is not a number", " ist keine Zahl"));
        return std::nullopt;
    case EntryReading::Outcome::Faulty:
        problems.Refuse(reading.where + field + ": " + reading.entry.fault);
        return std::nullopt;
    case EntryReading::Outcome::Value:
        break;
    }
    if (reading.entry.ReadOnly()) {
        problems.Refuse(reading.where + field +
                        problems.Say(" has AccessType ", " hat AccessType ") +
                        std::string(reading.entry.accessType) +
                        problems.Say(": a master does not write it, so the device keeps its own "
                                     "value",
                                     ": ein Master schreibt ihn nicht, das Gerät behält seinen "
                                     "eigenen Wert"));
    }
    const std::optional<DataTypeRange> typed = reading.entry.dataType
                                                   ? RangeOfDataType(*reading.entry.dataType)
                                                   : RangeOfWidth(rule.width);
    if (!typed) {
        problems.Refuse(reading.where + field +
                        problems.Say(" has a DataType that is not an integer",
                                     " hat einen DataType, der keine Ganzzahl ist"));
        return std::nullopt;
    }
    if (reading.value < typed->low || reading.value > typed->high) {
        problems.Refuse(reading.where + field + ": " + NumberText(reading.value) +
                        problems.Say(" is out of the range of ", " liegt außerhalb von ") +
                        std::string(typed->name));
    } else if (!IsAccepted(rule.accepted, reading.value)) {
        problems.Refuse(reading.where + field + ": " + NumberText(reading.value) +
                        problems.Say(" is not accepted; accepted values: ",
                                     " wird nicht angenommen; angenommen werden: ") +
                        DescribeAcceptedValues(rule, problems.language));
    }
    return reading.value;
}

void CheckFixed(const DcfDocument& document, const SignatureLayout& layout,
                std::optional<int> nodeId, Problems& problems) {
    for (const RecordConstant& constant : layout.constants) {
        if (!constant.mirrors) {
            continue;
        }
        const EntryReading reading =
            ReadEntry(document, *constant.mirrors, nodeId, problems.language);
        if (reading.outcome == EntryReading::Outcome::Value && reading.value != constant.value) {
            problems.Refuse(reading.where + ": " + NumberText(reading.value) +
                            problems.Say(" describes a configuration this device cannot have; "
                                         "it has only ",
                                         " beschreibt eine Konfiguration, die dieses Gerät nicht "
                                         "haben kann; es hat nur ") +
                            NumberText(constant.value));
        } else if (reading.outcome == EntryReading::Outcome::Unreadable) {
            problems.Refuse(reading.where + problems.Say(" is not a number", " ist keine Zahl"));
        } else if (reading.outcome == EntryReading::Outcome::Faulty) {
            problems.Refuse(reading.where + ": " + reading.entry.fault);
        }
    }
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) {
        if (!joined.empty()) {
            joined += "; ";
        }
        joined += text;
    }
    return joined;
}

/// The stored signature: refused where the file describes its entry wrongly; a text that is no
/// 16-bit number is a signature the device would not accept, so it differs from every computed
/// one.
void ReadStored(const DcfDocument& document, const SignatureLayout& layout,
                std::optional<int> nodeId, DcfSignatureCheck& check, Problems& problems,
                std::string& unreadable) {
    const EntryReading reading = ReadEntry(document, layout.stored, nodeId, problems.language);
    const std::optional<std::uint16_t> type = reading.entry.dataType;
    if (reading.outcome == EntryReading::Outcome::Faulty) {
        problems.Refuse(reading.where + ": " + reading.entry.fault);
    } else if (type && *type != DataType::kSignature) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely about a chain of "+".
        std::string message = reading.where;
        message.append(problems.Say(" has DataType ", " hat DataType "))
            .append(HexText(*type, 4))
            .append(problems.Say("; a signature is UNSIGNED16 (0x0006)",
                                 "; eine Signatur ist UNSIGNED16 (0x0006)"));
        problems.Refuse(message);
    } else if (reading.outcome == EntryReading::Outcome::Value && reading.value >= 0 &&
               reading.value <= UINT16_MAX) {
        check.stored = static_cast<std::uint16_t>(reading.value);
    } else if (reading.outcome != EntryReading::Outcome::Missing) {
        const DcfKey& key = *reading.entry.key;
        unreadable = EntryName(layout.stored) + problems.Say(", line ", ", Zeile ") +
                     std::to_string(key.line) + ": \"" + PrintableText(document.Value(key)) +
                     problems.Say("\" is not a 16-bit signature", "\" ist keine 16-Bit-Signatur");
    }
}

std::vector<std::int64_t> ComputedValues(const DcfSignatureCheck& check) {
    std::vector<std::int64_t> values;
    std::ranges::transform(check.values, std::back_inserter(values),
                           [](const auto& value) { return value.value_or(0); });
    return values;
}

void Judge(const SignatureLayout& layout, const Problems& problems, const std::string& unreadable,
           DcfSignatureCheck& check) {
    if (!problems.refused.empty()) {
        check.verdict = DcfVerdict::Refused;
        check.message = Joined(problems.refused);
        return;
    }
    if (!problems.incomplete.empty()) {
        check.verdict = DcfVerdict::Incomplete;
        check.message = Joined(problems.incomplete);
        return;
    }
    check.computed = SignatureOfValues(layout, ComputedValues(check));
    if (!unreadable.empty()) {
        check.verdict = DcfVerdict::Mismatch;
        check.message = unreadable;
    } else if (!check.stored) {
        check.verdict = DcfVerdict::Absent;
        check.message = EntryName(layout.stored) +
                        problems.Say(" holds no signature", " enthält keine Signatur");
    } else {
        check.verdict = *check.stored == *check.computed ? DcfVerdict::Ok : DcfVerdict::Mismatch;
    }
}

DcfSignatureCheck CheckSignature(const DcfDocument& document, const SignatureLayout& layout,
                                 std::optional<int> nodeId, MessageLanguage language) {
    DcfSignatureCheck check{&layout, std::nullopt, std::nullopt, DcfVerdict::Absent, {}, {}};
    Problems problems;
    problems.language = language;
    if (!ConfiguresLayout(document, layout)) {
        check.message = problems.Say("the file configures none of its parameters",
                                     "die Datei konfiguriert keinen ihrer Parameter");
        return check;
    }
    for (const FieldRule& rule : layout.fields) {
        check.values.push_back(CheckParameter(document, rule, nodeId, problems));
    }
    CheckFixed(document, layout, nodeId, problems);
    std::string unreadable;
    ReadStored(document, layout, nodeId, check, problems, unreadable);
    Judge(layout, problems, unreadable, check);
    return check;
}

/// The section's NodeID; nothing where it names none, or more than one by giving the section or
/// the key twice.
std::optional<int> NodeIdIn(const DcfDocument& document, std::string_view sectionName) {
    const DcfSection* section = document.FindSection(sectionName);
    const DcfKey* key = section == nullptr ? nullptr : DcfDocument::FindKey(*section, kNodeIdKey);
    if (key == nullptr || document.RepeatLine(*section) != 0 ||
        DcfDocument::RepeatOf(*section, *key) != nullptr) {
        return std::nullopt;
    }
    const DcfInteger id = ParseDcfInteger(document.Value(*key), std::nullopt);
    if (id.error != DcfIntegerError::None || id.value < 1 || id.value > kNodeIdMax) {
        return std::nullopt;
    }
    return static_cast<int>(id.value);
}

} // namespace

std::string_view VerdictName(DcfVerdict verdict) {
    switch (verdict) {
    case DcfVerdict::Ok:
        return "ok";
    case DcfVerdict::Mismatch:
        return "mismatch";
    case DcfVerdict::Absent:
        return "absent";
    case DcfVerdict::Refused:
        return "refused";
    case DcfVerdict::Incomplete:
        return "incomplete";
    }
    return "absent";
}

std::optional<int> DcfNodeId(const DcfDocument& document, std::optional<int> given) {
    if (given) {
        return given;
    }
    const std::optional<int> first = NodeIdIn(document, kCommissioningSections[0]);
    const std::optional<int> second = NodeIdIn(document, kCommissioningSections[1]);
    if (first && second && *first != *second) {
        return std::nullopt;
    }
    return first ? first : second;
}

bool ConfiguresLayout(const DcfDocument& document, const SignatureLayout& layout) {
    return std::ranges::any_of(layout.fields, [&](const FieldRule& field) {
        const std::optional<DcfEntry> entry = FindEntry(document, field.entry);
        return !IsSharedField(field) && entry && (entry->key != nullptr || !entry->fault.empty());
    });
}

bool IsDeviceConfiguration(const DcfDocument& document) {
    const auto describes = [&](std::string_view name) {
        return document.FindSection(name) != nullptr;
    };
    return std::ranges::any_of(kDescriptionSections, describes) || document.HasObjectSection();
}

std::vector<std::string> DcfWarnings(const DcfDocument& document) {
    std::vector<std::string> warnings;
    for (const DcfRepeat& repeat : document.Repeats()) {
        // "Section/Key" for a key.
        const std::size_t slash = repeat.name.find('/');
        // Appended piece by piece: GCC 12 at -O3 warns falsely about "[" + a temporary.
        std::string warning(1, '[');
        warning.append(PrintableText(repeat.name.substr(0, slash))).append("]");
        if (slash != std::string::npos) {
            warning.append(" ").append(PrintableText(repeat.name.substr(slash + 1)));
        }
        warning.append(" is given twice (lines ")
            .append(std::to_string(repeat.firstLine))
            .append(" and ")
            .append(std::to_string(repeat.repeatLine))
            .append("); the first counts");
        warnings.push_back(std::move(warning));
    }
    if (document.RepeatsNotListed() > 0) {
        warnings.push_back("and " + std::to_string(document.RepeatsNotListed()) +
                           " more sections or keys given twice");
    }
    if (document.NamesUnchecked()) {
        warnings.push_back("more sections with names that are not an entry's than are compared; "
                           "repeats among the later ones are not reported");
    }
    return warnings;
}

DcfChecks CheckDcf(const DcfDocument& document, std::optional<int> nodeId,
                   MessageLanguage language) {
    const std::optional<int> id = DcfNodeId(document, nodeId);
    DcfChecks checks;
    for (std::size_t i = 0; i < SignatureLayouts.size(); ++i) {
        checks[i] = CheckSignature(document, SignatureLayouts[i], id, language);
    }
    return checks;
}
