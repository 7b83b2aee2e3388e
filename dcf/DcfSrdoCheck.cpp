/*
 * Checks each SRDO that a document configures and turns it into one DcfSignatureCheck. CheckSrdo
 * fills check.values by position: the communication parameters, the mapping count, then the
 * mapping entries. The later checks, the signature and SrdoCheckValues find values by these
 * places, so the order of the pushes must hold. Problems found on the way gather in one
 * DcfProblems, which JudgeSignature uses for the verdict; JudgeNotUsed comes last because it may
 * replace that verdict.
 */
#include "DcfSrdoCheck.h"

#include "DcfParameterCheck.h"
#include "signature/AcceptedValuesText.h"
#include "signature/NumberText.h"
#include "signature/SrdoRecord.h"

#include <algorithm>
#include <span>

namespace {

using namespace SrdoCheckPlace;

ObjectEntry CommunicationEntry(int srdo, std::uint8_t sub) {
    return {Srdo::CommunicationObject(srdo), sub};
}

ObjectEntry MappingEntry(int srdo, std::uint8_t sub) {
    return {Srdo::MappingObject(srdo), sub};
}

// The entry is given separately because one SrdoParameter describes the same parameter in every
// SRDO, and SrdoMappingEntry describes every mapping entry.
DcfParameter ParameterOf(const SrdoParameter& parameter, const ObjectEntry& entry) {
    return {entry, parameter.name, parameter.width, parameter.accepted, Conversion::Unsigned};
}

/// Whether the file configures the SRDO or stores its signature, which a master downloads and
/// so must be judged.
bool ConfiguresSrdo(const DcfDocument& document, int srdo) {
    // Mapping entries are not looked at here: without a count, a communication parameter or a
    // stored signature, they do not make the SRDO a configured one.
    return StoresOwnValue(document, Srdo::SignatureEntry(srdo)) ||
           DescribesEntry(document, MappingEntry(srdo, SrdoMappingCount.sub)) ||
           std::ranges::any_of(SrdoCommunicationParameters, [&](const SrdoParameter& parameter) {
               return DescribesEntry(document, CommunicationEntry(srdo, parameter.sub));
           });
}

// Compares the two only where both were read, so a missing COB-ID adds no second complaint here.
// The refusal is placed on cob-id2 and gives its value first, then that of the normal COB-ID.
void CheckCobIdsPaired(const DcfSignatureCheck& check, int srdo, DcfProblems& problems) {
    const auto& normal = check.values[kCobId1At];
    const auto& inverted = check.values[kCobId2At];
    if (normal && inverted && !Srdo::CobIdsPaired(*normal, *inverted)) {
        problems.Refuse(
            problems.Say(Message::CobIdsNotPaired,
                         {EntryName(CommunicationEntry(srdo, SubIndex::kSrdoCobId2)) + " (cob-id2)",
                          NumberText(*inverted), NumberText(*normal)}));
    }
}

/// An SRDO has one transmission type; where the file gives another, the device refuses it.
void CheckTransmissionType(const DcfDocument& document, int srdo, std::optional<int> nodeId,
                           DcfProblems& problems) {
    CheckFixedEntry(document, CommunicationEntry(srdo, SubIndex::kSrdoTransmissionType),
                    Srdo::kTransmissionType, nodeId, problems, Message::NotSrdoTransmissionType);
}

// Pushes the count even when it is missing, so that kMappingCountAt is a valid place for the
// checks that follow. Entries are read only for an accepted count, which bounds the loop and must
// fit the byte that sub is cast to. A count of 2 reads sub-indexes 1 and 2 and leaves
// kMappingCountAt + 3 values in all.
void CheckMapping(DcfSignatureCheck& check, const DcfDocument& document, int srdo,
                  std::optional<int> nodeId, DcfProblems& problems) {
    const std::optional<std::int64_t> count = CheckDcfParameter(
        document, ParameterOf(SrdoMappingCount, MappingEntry(srdo, SrdoMappingCount.sub)), nodeId,
        problems);
    check.values.push_back(count);
    if (!count || !IsAccepted(SrdoMappingCount.accepted, *count)) {
        return;
    }
    for (std::int64_t sub = 1; sub <= *count; ++sub) {
        const ObjectEntry entry = MappingEntry(srdo, static_cast<std::uint8_t>(sub));
        check.values.push_back(
            CheckDcfParameter(document, ParameterOf(SrdoMappingEntry, entry), nodeId, problems));
    }
}

/// The message on the fault; %1 is the SRDO in use.
Message MappingFaultMessage(SrdoMappingFault fault) {
    // None shares the answer of TooLong, but CheckMappedData returns before it would ask for that
    // one.
    switch (fault) {
    case SrdoMappingFault::NoData:
        return Message::MapsNoData;
    case SrdoMappingFault::LengthsDiffer:
        return Message::MappedLengthsDiffer;
    case SrdoMappingFault::TooLong:
    case SrdoMappingFault::None:
        break;
    }
    return Message::MapsTooMuch;
}

/// Whether the value is there and one the parameter accepts.
bool Accepted(const std::optional<std::int64_t>& value, const SrdoParameter& parameter) {
    return value && IsAccepted(parameter.accepted, *value);
}

// Needs a place in check.values for each communication parameter. A missing value becomes 0, so
// the record matches the file only where all values were read. The mapping count is skipped, since
// the length of the mapping vector carries it.
SrdoValues RecordValues(const DcfSignatureCheck& check) {
    SrdoValues values;
    for (std::size_t i = 0; i < values.communication.size(); ++i) {
        values.communication[i] = static_cast<std::uint32_t>(check.values[i].value_or(0));
    }
    for (std::size_t i = kMappingCountAt + 1; i < check.values.size(); ++i) {
        values.mapping.push_back(static_cast<std::uint32_t>(check.values[i].value_or(0)));
    }
    return values;
}

/// Where the mapping's lengths part: the first normal entry whose inverted copy after it maps
/// another length, with that copy; the last entry alone where it has none.
std::string WhereLengthsPart(const DcfDocument& document, int srdo, std::optional<int> nodeId,
                             std::span<const std::uint32_t> mapping, const DcfProblems& problems) {
    // Sub-index 0 holds the count, so the mapping's element 0 is found at sub-index 1.
    const auto where = [&](std::size_t at) {
        const ObjectEntry entry = MappingEntry(srdo, static_cast<std::uint8_t>(at + 1));
        return ReadDcfEntry(document, entry, nodeId, problems.language).where;
    };
    // Steps through pairs. With lengths 16, 16, 8, 16 the first pair agrees and the second does
    // not, so sub-indexes 3 and 4 are named. With 16, 16, 8 the loop ends after one pair and the
    // last entry, sub-index 3, is reported as alone.
    for (std::size_t at = 0; at + 1 < mapping.size(); at += 2) {
        if (MappedBitLength(mapping[at]) != MappedBitLength(mapping[at + 1])) {
            return problems.Say(Message::MappedPairDiffers,
                                {where(at), std::to_string(MappedBitLength(mapping[at])),
                                 where(at + 1), std::to_string(MappedBitLength(mapping[at + 1]))});
        }
    }
    // The mapping must hold at least one entry here, or size() - 1 would wrap around.
    return problems.Say(Message::MappedEntryAlone, {where(mapping.size() - 1)});
}

/// A device that uses the SRDO must be able to send or receive what it maps.
void CheckMappedData(const DcfSignatureCheck& check, const DcfDocument& document, int srdo,
                     std::optional<int> nodeId, DcfProblems& problems) {
    // CheckMapping has pushed the count by now, so the span starts within the values. It is empty
    // for a count of 0; all_of then holds, and an SRDO in use with an empty mapping still gets
    // judged.
    const auto entries = std::span(check.values).subspan(kMappingCountAt + 1);
    const auto& direction = check.values[kDirectionAt];
    // The lengths are judged only on a full set of values, because RecordValues would turn a gap
    // into a 0 entry. Accepted comes first, so the direction is known to be present when it is
    // dereferenced.
    if (!Accepted(direction, SrdoCommunicationParameters[kDirectionAt]) ||
        *direction == Srdo::kNotUsed ||
        !Accepted(check.values[kMappingCountAt], SrdoMappingCount) ||
        !std::ranges::all_of(entries, [](const auto& value) { return value.has_value(); })) {
        return;
    }
    const std::vector<std::uint32_t> mapping = RecordValues(check).mapping;
    const SrdoMappingFault fault = JudgeSrdoMapping(mapping);
    if (fault == SrdoMappingFault::None) {
        return;
    }
    std::string reason = problems.Say(MappingFaultMessage(fault),
                                      {EntryName(MappingEntry(srdo, SrdoMappingCount.sub))});
    if (fault == SrdoMappingFault::LengthsDiffer) {
        reason += ": " + WhereLengthsPart(document, srdo, nodeId, mapping, problems);
    }
    problems.Refuse(std::move(reason));
}

/// An SRDO whose direction is 0: the device neither uses it nor checks its signature, so a
/// signature missing or stale is no fault. A value the device refuses, or a stored text that is
/// no number, still is: the master downloads it. A signature that is right stays ok.
void JudgeNotUsed(const DcfProblems& problems, const std::string& unreadable, int srdo,
                  DcfSignatureCheck& check) {
    // A missing direction compares unequal to kNotUsed, so an SRDO without one keeps the verdict
    // it has.
    if (check.values[kDirectionAt] != Srdo::kNotUsed || check.verdict == DcfVerdict::Refused ||
        check.verdict == DcfVerdict::Ok || !unreadable.empty()) {
        return;
    }
    check.verdict = DcfVerdict::NotUsed;
    check.message = problems.Say(Message::SrdoNotUsed,
                                 {EntryName(CommunicationEntry(srdo, SubIndex::kSrdoDirection))});
    // Both signatures are added only when they are known and differ; with no stored signature the
    // message just says that the SRDO is not used.
    if (check.stored && check.computed && *check.stored != *check.computed) {
        check.message +=
            "; " + problems.Say(Message::SrdoNotUsedStale,
                                {SignatureText(*check.stored), SignatureText(*check.computed)});
    }
}

DcfSignatureCheck CheckSrdo(const DcfDocument& document, int srdo, std::optional<int> nodeId,
                            Language language) {
    DcfSignatureCheck check;
    check.name = "srdo" + std::to_string(srdo);
    check.entry = Srdo::SignatureEntry(srdo);
    DcfProblems problems;
    problems.language = language;
    for (const SrdoParameter& parameter : SrdoCommunicationParameters) {
        check.values.push_back(CheckDcfParameter(
            document, ParameterOf(parameter, CommunicationEntry(srdo, parameter.sub)), nodeId,
            problems));
    }
    // These checks read check.values by place, so they must follow the loop that fills the
    // communication parameters; CheckMappedData also needs what CheckMapping appends.
    CheckCobIdsPaired(check, srdo, problems);
    CheckTransmissionType(document, srdo, nodeId, problems);
    CheckMapping(check, document, srdo, nodeId, problems);
    CheckMappedData(check, document, srdo, nodeId, problems);
    std::string unreadable;
    ReadStoredSignature(document, check.entry, nodeId, check, problems, unreadable);
    // The signature is handed over as a function, so JudgeSignature decides whether it is
    // computed. All values have been pushed by then.
    JudgeSignature(
        problems, unreadable, [&] { return SrdoSignature(RecordValues(check)); }, check);
    JudgeNotUsed(problems, unreadable, srdo, check);
    return check;
}

} // namespace

// Built once, on the first call, and shared by every caller after that; the reference stays valid
// until the program ends.
const DcfInterest& SrdoInterest() {
    static const DcfInterest interest = [] {
        DcfInterest kept;
        kept.names = SignatureInterest().names;
        for (int srdo = Srdo::kFirst; srdo <= Srdo::kLast; ++srdo) {
            kept.objects.set(Srdo::CommunicationObject(srdo));
            kept.objects.set(Srdo::MappingObject(srdo));
        }
        kept.objects.set(ObjectIndex::kSrdoConfigurationValid);
        kept.objects.set(ObjectIndex::kSrdoSignatures);
        return kept;
    }();
    return interest;
}

// The node number is settled once, here, so that every SRDO's formulas are worked out with the
// same one.
std::vector<DcfSignatureCheck> CheckSrdos(const DcfDocument& document, std::optional<int> nodeId,
                                          Language language) {
    const std::optional<int> id = DcfNodeId(document, nodeId);
    std::vector<DcfSignatureCheck> checks;
    for (int srdo = Srdo::kFirst; srdo <= Srdo::kLast; ++srdo) {
        if (ConfiguresSrdo(document, srdo)) {
            checks.push_back(CheckSrdo(document, srdo, id, language));
        }
    }
    return checks;
}

// Undoes the layout that CheckSrdo made. The signature entry's sub-index is the SRDO's number, and
// from kMappingCountAt on the distance to that place is the mapping sub-index: the place itself
// gives 0, the count, and the next one gives 1, the first entry.
std::vector<SrdoCheckValue> SrdoCheckValues(const DcfSignatureCheck& check) {
    const int srdo = check.entry.sub;
    std::vector<SrdoCheckValue> values;
    for (std::size_t i = 0; i < check.values.size(); ++i) {
        if (i < kMappingCountAt) {
            const SrdoParameter& parameter = SrdoCommunicationParameters[i];
            values.push_back({parameter.name, CommunicationEntry(srdo, parameter.sub),
                              check.values[i], parameter.width});
        } else {
            const auto sub = static_cast<std::uint8_t>(i - kMappingCountAt);
            const SrdoParameter& parameter =
                sub == SrdoMappingCount.sub ? SrdoMappingCount : SrdoMappingEntry;
            values.push_back(
                {parameter.name, MappingEntry(srdo, sub), check.values[i], parameter.width});
        }
    }
    return values;
}

// False as well when the file gives no number, since an empty optional equals no value.
bool DcfConfigurationValid::Valid() const {
    return value == Srdo::kConfigurationValid;
}

// Any outcome but Value leaves the result empty. The language has no effect on it, because only
// the number is taken from the reading.
DcfConfigurationValid ConfigurationValidOf(const DcfDocument& document, std::optional<int> nodeId) {
    const DcfEntryReading reading = ReadDcfEntry(document, Srdo::kConfigurationValidEntry,
                                                 DcfNodeId(document, nodeId), kEnglish);
    DcfConfigurationValid valid;
    if (reading.outcome == DcfEntryReading::Outcome::Value) {
        valid.value = reading.value;
    }
    return valid;
}
