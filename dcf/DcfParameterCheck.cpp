/*
 * Turns what a configuration file says about a signature and its parameters into a verdict.
 * ReadDcfEntry sorts one entry into an outcome; CheckDcfParameter, CheckFixedEntry and
 * ReadStoredSignature read through it and collect what is wrong in a shared DcfProblems, as
 * refusals or as things lacking. JudgeSignature comes last, because it takes an empty DcfProblems
 * to mean that the signature can be computed. A problem does not stop the reading, so one verdict
 * can name several.
 */
#include "DcfParameterCheck.h"

#include "DcfInteger.h"
#include "DcfKeys.h"
#include "DcfRewrite.h"
#include "common/PrintableText.h"
#include "i18n/ParameterNames.h"
#include "signature/AcceptedValuesText.h"
#include "signature/NumberText.h"

namespace {

// The separator depends on text already being there, so "a" and "b" give "a; b" and an empty list
// gives an empty string.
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

/// Refuses a value the master does not write; the device keeps its own.
void RefuseReadOnly(const DcfEntryReading& reading, const std::string& field,
                    DcfProblems& problems) {
    // The field is " (name)" for a parameter and empty for a stored signature, so it is appended
    // with no separator of its own.
    problems.Refuse(
        problems.Say(Message::ReadOnlyAccess, {reading.where + field, reading.entry.accessType}));
}

/// What the bits of an entry's ObjFlags say, in words.
std::string ObjFlagsMeaning(std::int64_t flags, const DcfProblems& problems) {
    std::vector<std::string> meanings;
    if ((flags & kObjFlagsRefuseWrite) != 0) {
        meanings.push_back(problems.Say(Message::ObjFlagsRefuseWrite));
    }
    if ((flags & kObjFlagsRefuseRead) != 0) {
        meanings.push_back(problems.Say(Message::ObjFlagsRefuseRead));
    }
    // Whatever is left once the two known bits are masked out gives one text, however many such
    // bits are set. Nonzero flags therefore never come out without a meaning.
    if ((flags & ~(kObjFlagsRefuseWrite | kObjFlagsRefuseRead)) != 0) {
        meanings.push_back(problems.Say(Message::ObjFlagsReserved));
    }
    return Joined(meanings);
}

/// Refuses an entry whose ObjFlags tell a master, or may tell one, to leave it out: the device
/// would keep its own value.
void RefuseObjFlags(const DcfEntryReading& reading, const std::string& field,
                    DcfProblems& problems) {
    problems.Refuse(problems.Say(Message::ObjFlagsLeftOut,
                                 {reading.where + field, HexText(reading.entry.objFlags, 1),
                                  ObjFlagsMeaning(reading.entry.objFlags, problems)}));
}

/// Refuses a value outside its data type or the values the parameter accepts; false when the
/// data type is not an integer's at all.
bool JudgeRange(const DcfEntryReading& reading, const DcfParameter& parameter,
                const std::string& field, DcfProblems& problems) {
    // The file's own DataType decides the range. The record's width stands in only where the file
    // gives no type, not where it gives one that is no integer's: that leaves typed empty and is
    // refused below.
    const std::optional<DataTypeRange> typed = reading.entry.dataType
                                                   ? RangeOfDataType(*reading.entry.dataType)
                                                   : RangeOfWidth(parameter.width);
    if (!typed) {
        problems.Refuse(problems.Say(Message::DataTypeNotInteger, {reading.where + field}));
        return false;
    }
    // The type is judged first and a value gets at most one of the two messages. If the type's
    // range is 0 to 255, 300 is reported as out of range and the accepted values are not
    // consulted.
    if (reading.value < typed->low || reading.value > typed->high) {
        problems.Refuse(
            problems.Say(Message::OutOfTypeRange,
                         {reading.where + field, NumberText(reading.value), typed->name}));
    } else if (!IsAccepted(parameter.accepted, reading.value)) {
        problems.Refuse(problems.Say(
            Message::ValueNotAccepted,
            {reading.where + field, NumberText(reading.value),
             DescribeAcceptedValues(parameter.accepted, parameter.conversion, problems.language)}));
    }
    // True even after a refusal: the value is still a number the caller can pass on, and the
    // refusal already stands in the problems.
    return true;
}

/// Refuses a stored signature that a master does not download: the device keeps its old one.
void RefuseUndownloaded(const DcfEntryReading& reading, DcfProblems& problems) {
    // Two separate tests, so an entry that is read-only and also carries flags gets both refusals.
    if (reading.entry.ReadOnly()) {
        RefuseReadOnly(reading, "", problems);
    }
    if (reading.entry.objFlags != 0) {
        RefuseObjFlags(reading, "", problems);
    }
}

} // namespace

// Callers must look at the outcome before the value, which means something only with
// Outcome::Value. The entry is handed back with every outcome, so that data type, access and fault
// can still be judged.
DcfEntryReading ReadDcfEntry(const DcfDocument& document, const ObjectEntry& id,
                             std::optional<int> nodeId, Language language) {
    const std::optional<DcfEntry> entry = FindEntry(document, id, language);
    // Tested before the key, so that a faulty entry is reported as such even if a value was found
    // for it.
    if (entry && !entry->fault.empty()) {
        return {DcfEntryReading::Outcome::Faulty, 0, EntryName(id), *entry};
    }
    if (!entry || entry->key == nullptr) {
        // A description without a value still says what the entry is.
        return {DcfEntryReading::Outcome::Missing, 0, EntryName(id), entry.value_or(DcfEntry{})};
    }
    // From here on the entry has a key, so where can name its line; the two returns above give the
    // entry's name alone.
    DcfEntryReading reading{DcfEntryReading::Outcome::Value, 0,
                            EntryName(id) + LineText(language, entry->key->line), *entry};
    const DcfInteger number = ParseDcfInteger(document.Value(*entry->key), nodeId);
    if (number.error == DcfIntegerError::NoNodeId) {
        reading.outcome = DcfEntryReading::Outcome::NeedsNodeId;
    } else if (number.error != DcfIntegerError::None) {
        reading.outcome = DcfEntryReading::Outcome::Unreadable;
        // The text joins where itself, so messages about an unreadable value quote it without
        // reading the document again.
        reading.where += ": \"" + PrintableText(document.Value(*entry->key)) + "\"";
    }
    reading.value = number.value;
    return reading;
}

// Every return without a value first leaves a problem behind. JudgeSignature depends on that: it
// computes only when there are no problems, and so never with a parameter lacking here.
std::optional<std::int64_t> CheckDcfParameter(const DcfDocument& document,
                                              const DcfParameter& parameter,
                                              std::optional<int> nodeId, DcfProblems& problems) {
    const DcfEntryReading reading =
        ReadDcfEntry(document, parameter.entry, nodeId, problems.language);
    const std::string field =
        " (" + std::string(ParameterName(parameter.name, problems.language)) + ")";
    switch (reading.outcome) {
    case DcfEntryReading::Outcome::Missing:
        // A missing value, like a missing node-ID below, is a lack and not a refusal: it leads to
        // Incomplete unless something else is refused.
        problems.Lack(problems.Say(Message::ParameterMissing, {reading.where + field}));
        return std::nullopt;
    case DcfEntryReading::Outcome::NeedsNodeId:
        problems.Lack(
            problems.Say(Message::NeedsNodeId,
                         {reading.where + field, WhyNoNodeId(document, problems.language)}));
        return std::nullopt;
    case DcfEntryReading::Outcome::Unreadable:
        problems.Refuse(problems.Say(Message::NotANumber, {reading.where + field}));
        return std::nullopt;
    case DcfEntryReading::Outcome::Faulty:
        problems.Refuse(reading.where + field + ": " + reading.entry.fault);
        return std::nullopt;
    case DcfEntryReading::Outcome::Value:
        break;
    }
    // These tests do not exclude each other or end the check. A read-only entry with flags and a
    // value out of range yields three refusals, and its value is still returned.
    if (reading.entry.ReadOnly()) {
        RefuseReadOnly(reading, field, problems);
    }
    if (reading.entry.objFlags != 0) {
        RefuseObjFlags(reading, field, problems);
    }
    if (!JudgeRange(reading, parameter, field, problems)) {
        return std::nullopt;
    }
    return reading.value;
}

// Compares the number, not its spelling, so another notation of the fixed value passes. A missing
// entry adds no problem.
void CheckFixedEntry(const DcfDocument& document, const ObjectEntry& id, std::int64_t fixed,
                     std::optional<int> nodeId, DcfProblems& problems, Message reason) {
    const DcfEntryReading reading = ReadDcfEntry(document, id, nodeId, problems.language);
    if (reading.outcome == DcfEntryReading::Outcome::Value && reading.value != fixed) {
        problems.Refuse(problems.Say(
            reason, {reading.where + ": " + NumberText(reading.value), NumberText(fixed)}));
    } else if (reading.outcome == DcfEntryReading::Outcome::Unreadable) {
        // No text is added here because where already quotes the unreadable value.
        problems.Refuse(problems.Say(Message::NotANumber, {reading.where}));
    } else if (reading.outcome == DcfEntryReading::Outcome::Faulty) {
        problems.Refuse(reading.where + ": " + reading.entry.fault);
    }
}

void ReadStoredSignature(const DcfDocument& document, const ObjectEntry& stored,
                         std::optional<int> nodeId, DcfSignatureCheck& check, DcfProblems& problems,
                         std::string& unreadable) {
    const DcfEntryReading reading = ReadDcfEntry(document, stored, nodeId, problems.language);
    const std::optional<std::uint16_t> type = reading.entry.dataType;
    if (reading.outcome == DcfEntryReading::Outcome::Faulty) {
        problems.Refuse(reading.where + ": " + reading.entry.fault);
    } else if (type && *type != DataType::kSignature) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely about a chain of "+".
        problems.Refuse(
            problems.Say(Message::SignatureDataType, {reading.where, HexText(*type, 4)}));
    } else if (reading.outcome == DcfEntryReading::Outcome::Value && reading.value >= 0 &&
               reading.value <= UINT16_MAX) {
        // The range test before the cast keeps a larger number from being cut to 16 bits: 65537
        // would become 1 and could match a computed signature.
        check.stored = static_cast<std::uint16_t>(reading.value);
        RefuseUndownloaded(reading, problems);
    } else if (reading.outcome != DcfEntryReading::Outcome::Missing) {
        // Left here are a formula lacking its node-ID, a text that is no number, and a number
        // outside 0 to 65535. All of them have a key, since an entry without one is read as
        // Missing, so the pointer can be followed.
        const DcfKey& key = *reading.entry.key;
        // The place is built anew instead of taken from where, which may already hold the quoted
        // text.
        unreadable = problems.Say(Message::NotASignature,
                                  {EntryName(stored) + LineText(problems.language, key.line),
                                   PrintableText(document.Value(key))});
    }
}

// Must run after all the checks that fill the problems. The compute function is called at most
// once, and not at all when there is a problem.
void JudgeSignature(const DcfProblems& problems, const std::string& unreadable,
                    const std::function<std::uint16_t()>& compute, DcfSignatureCheck& check) {
    // Refusals outrank lacks: with one of each the verdict is Refused and the message leaves out
    // what is lacking.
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
    check.computed = compute();
    // Must precede the test for an absent signature, because an unreadable one also leaves
    // check.stored empty and would be reported as not held. The computed value is set by now, so
    // both cases carry it.
    if (!unreadable.empty()) {
        check.verdict = DcfVerdict::Mismatch;
        check.message = unreadable;
    } else if (!check.stored) {
        check.verdict = DcfVerdict::Absent;
        check.message = problems.Say(Message::NoSignatureHeld, {EntryName(check.entry)});
    } else {
        // A difference found here sets no message; the stored and computed values in the check
        // show it.
        check.verdict = *check.stored == *check.computed ? DcfVerdict::Ok : DcfVerdict::Mismatch;
    }
}

// A fault counts as a description, so a caller does not take a broken entry for an absent one.
bool DescribesEntry(const DcfDocument& document, const ObjectEntry& id) {
    const std::optional<DcfEntry> entry = FindEntry(document, id);
    return entry && (entry->key != nullptr || !entry->fault.empty());
}

// Stricter than DescribesEntry: finding a key is not enough, the entry must hold the value itself.
bool StoresOwnValue(const DcfDocument& document, const ObjectEntry& id) {
    const std::optional<DcfEntry> entry = FindEntry(document, id);
    return entry && (entry->OwnValue() || !entry->fault.empty());
}
