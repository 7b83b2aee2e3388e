#include "DcfCheck.h"

#include "DcfEntries.h"
#include "DcfInteger.h"
#include "signature/AcceptedValuesText.h"
#include "signature/RecordFromValues.h"

#include <algorithm>

namespace {

constexpr std::string_view kCommissioning = "DeviceComissioning";
constexpr std::string_view kNodeIdKey = "NodeID";

/// The value range of a CANopen integer data type.
struct TypeRange {
    std::int64_t low;
    std::int64_t high;
    std::string_view name;
};

std::optional<TypeRange> RangeOfType(std::uint16_t dataType) {
    switch (dataType) {
    case 0x0001:
        return TypeRange{0, 1, "BOOLEAN"};
    case 0x0002:
        return TypeRange{-128, 127, "INTEGER8"};
    case 0x0003:
        return TypeRange{-32768, 32767, "INTEGER16"};
    case 0x0004:
        return TypeRange{INT32_MIN, INT32_MAX, "INTEGER32"};
    case 0x0005:
        return TypeRange{0, 0xFF, "UNSIGNED8"};
    case 0x0006:
        return TypeRange{0, 0xFFFF, "UNSIGNED16"};
    case 0x0007:
        return TypeRange{0, 0xFFFFFFFF, "UNSIGNED32"};
    default:
        return std::nullopt;
    }
}

/// Without a DataType, the bytes the value takes in the record decide.
TypeRange RangeOfWidth(std::size_t width) {
    switch (width) {
    case 1:
        return {0, 0xFF, "UNSIGNED8"};
    case 2:
        return {0, 0xFFFF, "UNSIGNED16"};
    default:
        return {0, 0xFFFFFFFF, "UNSIGNED32"};
    }
}

/// How one entry came out of the file.
struct EntryReading {
    enum class Outcome { Value, Missing, NeedsNodeId, Unreadable } outcome = Outcome::Missing;
    std::int64_t value = 0;
    std::string where;
    std::optional<std::uint16_t> dataType;
};

EntryReading ReadEntry(const DcfDocument& document, const DcfEntryId& id,
                       std::optional<int> nodeId) {
    const std::optional<DcfEntry> entry = FindEntry(document, id.index, id.sub);
    if (!entry || entry->key == nullptr) {
        return {EntryReading::Outcome::Missing, 0, EntryName(id), std::nullopt};
    }
    EntryReading reading{EntryReading::Outcome::Value, 0,
                         EntryName(id) + ", line " + std::to_string(entry->key->line),
                         entry->dataType};
    const DcfInteger number = ParseDcfInteger(document.Value(*entry->key), nodeId);
    if (number.error == DcfIntegerError::NoNodeId) {
        reading.outcome = EntryReading::Outcome::NeedsNodeId;
    } else if (number.error != DcfIntegerError::None) {
        reading.outcome = EntryReading::Outcome::Unreadable;
        reading.where += ": \"" + std::string(document.Value(*entry->key)) + "\"";
    }
    reading.value = number.value;
    return reading;
}

/// Problems of one signature, sorted by how they decide the verdict.
struct Problems {
    std::vector<std::string> refused;
    std::vector<std::string> incomplete;
    int missing = 0;

    void Refuse(std::string text) { refused.push_back(std::move(text)); }
    void Lack(std::string text) { incomplete.push_back(std::move(text)); }
};

/// The parameter's value wherever the file gives a number, accepted or not.
std::optional<std::int64_t> CheckParameter(const DcfDocument& document, const DcfEntryId& id,
                                           const FieldRule& rule, std::optional<int> nodeId,
                                           Problems& problems) {
    const EntryReading reading = ReadEntry(document, id, nodeId);
    const std::string field = " (" + std::string(rule.name) + ")";
    switch (reading.outcome) {
    case EntryReading::Outcome::Missing:
        ++problems.missing;
        problems.Lack(reading.where + field + " is missing");
        return std::nullopt;
    case EntryReading::Outcome::NeedsNodeId:
        problems.Lack(reading.where + field + " needs the node-ID, which the file does not name");
        return std::nullopt;
    case EntryReading::Outcome::Unreadable:
        problems.Refuse(reading.where + field + " is not a number");
        return std::nullopt;
    case EntryReading::Outcome::Value:
        break;
    }
    const std::optional<TypeRange> typed =
        reading.dataType ? RangeOfType(*reading.dataType) : RangeOfWidth(rule.width);
    if (!typed) {
        problems.Refuse(reading.where + field + " has a DataType that is not an integer");
        return std::nullopt;
    }
    if (reading.value < typed->low || reading.value > typed->high) {
        problems.Refuse(reading.where + field + ": " + NumberText(reading.value) +
                        " is out of the range of " + std::string(typed->name));
    } else if (!IsAccepted(rule.accepted, reading.value)) {
        problems.Refuse(reading.where + field + ": " + NumberText(reading.value) +
                        " is not accepted; accepted values: " + DescribeAcceptedValues(rule));
    }
    return reading.value;
}

void CheckFixed(const DcfDocument& document, const DcfSignatureObjects& objects,
                std::optional<int> nodeId, Problems& problems) {
    for (const DcfFixedEntry& fixed : objects.fixed) {
        const EntryReading reading = ReadEntry(document, fixed.entry, nodeId);
        const std::uint32_t expected = FixedValue(*objects.layout, fixed.recordOffset);
        if (reading.outcome == EntryReading::Outcome::Value && reading.value != expected) {
            problems.Refuse(reading.where + ": " + NumberText(reading.value) +
                            " describes a configuration this device cannot have; it has only " +
                            NumberText(expected));
        } else if (reading.outcome == EntryReading::Outcome::Unreadable) {
            problems.Refuse(reading.where + " is not a number");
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

void ReadStored(const DcfDocument& document, const DcfSignatureObjects& objects,
                std::optional<int> nodeId, DcfSignatureCheck& check, Problems& problems) {
    const EntryReading reading = ReadEntry(document, objects.stored, nodeId);
    if (reading.outcome == EntryReading::Outcome::Value && reading.value >= 0 &&
        reading.value <= 0xFFFF) {
        check.stored = static_cast<std::uint16_t>(reading.value);
    } else if (reading.outcome != EntryReading::Outcome::Missing) {
        problems.Refuse(reading.where + " holds no 16-bit signature");
    }
}

DcfSignatureCheck CheckSignature(const DcfDocument& document, const DcfSignatureObjects& objects,
                                 std::optional<int> nodeId) {
    DcfSignatureCheck check{&objects, std::nullopt, std::nullopt, DcfVerdict::Absent, {}, {}};
    Problems problems;
    for (std::size_t i = 0; i < objects.parameters.size(); ++i) {
        check.values.push_back(CheckParameter(document, objects.parameters[i],
                                              objects.layout->fields[i], nodeId, problems));
    }
    if (problems.missing == static_cast<int>(objects.parameters.size())) {
        check.message = "the file configures none of its parameters";
        return check;
    }
    CheckFixed(document, objects, nodeId, problems);
    ReadStored(document, objects, nodeId, check, problems);
    if (!problems.refused.empty()) {
        check.verdict = DcfVerdict::Refused;
        check.message = Joined(problems.refused);
    } else if (!problems.incomplete.empty()) {
        check.verdict = DcfVerdict::Incomplete;
        check.message = Joined(problems.incomplete);
    } else {
        std::vector<std::int64_t> values;
        std::ranges::transform(check.values, std::back_inserter(values),
                               [](const auto& value) { return value.value_or(0); });
        check.computed = SignatureOfValues(*objects.layout, values);
        check.verdict = !check.stored                      ? DcfVerdict::Absent
                        : *check.stored == *check.computed ? DcfVerdict::Ok
                                                           : DcfVerdict::Mismatch;
        if (!check.stored) {
            check.message = EntryName(objects.stored) + " holds no signature";
        }
    }
    return check;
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
    const DcfSection* commissioning = document.FindSection(kCommissioning);
    const DcfKey* key =
        commissioning == nullptr ? nullptr : DcfDocument::FindKey(*commissioning, kNodeIdKey);
    if (key == nullptr) {
        return std::nullopt;
    }
    const DcfInteger id = ParseDcfInteger(document.Value(*key), std::nullopt);
    if (id.error != DcfIntegerError::None || id.value < 1 || id.value > kNodeIdMax) {
        return std::nullopt;
    }
    return static_cast<int>(id.value);
}

std::array<DcfSignatureCheck, 4> CheckDcf(const DcfDocument& document, std::optional<int> nodeId) {
    const std::optional<int> id = DcfNodeId(document, nodeId);
    std::array<DcfSignatureCheck, 4> checks;
    for (std::size_t i = 0; i < DcfSignatures.size(); ++i) {
        checks[i] = CheckSignature(document, DcfSignatures[i], id);
    }
    return checks;
}
