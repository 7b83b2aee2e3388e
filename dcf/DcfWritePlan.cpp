/*
 * Turns the checks of a document into an ordered list of device writes, or into a text saying why
 * there is no plan. PlanFile asks PlanRefusal first and calls PlanWrites only when that is empty,
 * because Planner dereferences values and computed signatures without testing them. PlanWrites
 * plans SRDOs as they come but holds the other checks back, so their writes follow those of all
 * SRDOs. Finish then adds the configuration-valid write and hands the list over.
 */
#include "DcfWritePlan.h"

#include "DcfCovered.h"
#include "i18n/Messages.h"
#include "i18n/ParameterNames.h"
#include "signature/NumberText.h"
#include "signature/SrdoObjects.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

/// The bytes 13FFh and 61FFh keep a signature in, and 13FEh its flag.
constexpr std::size_t kSignatureSize = 2;
constexpr std::size_t kConfigurationValidSize = 1;

/// Each step's name on the command line, and why it stands where it does.
struct StepRow {
    WriteStep step;
    std::string_view name;
    Message why;
};

// Rows are found by their step, so their order is free, but each WriteStep needs one. A new step
// also means raising the written-out size of 12.
constexpr std::array<StepRow, 12> kSteps{{
    {WriteStep::SrdoOff, "srdo-off", Message::StepSrdoOff},
    {WriteStep::MappingCleared, "mapping-cleared", Message::StepMappingCleared},
    {WriteStep::MappingEntry, "mapping-entry", Message::StepMappingEntry},
    {WriteStep::MappingCount, "mapping-count", Message::StepMappingCount},
    {WriteStep::SrdoParameter, "srdo-parameter", Message::StepSrdoParameter},
    {WriteStep::SrdoOn, "srdo-on", Message::StepSrdoOn},
    {WriteStep::SrdoNotUsed, "srdo-not-used", Message::StepSrdoNotUsed},
    {WriteStep::SrdoSignature, "srdo-signature", Message::StepSrdoSignature},
    {WriteStep::SafetyParameter, "safety-parameter", Message::StepSafetyParameter},
    {WriteStep::SafetySignature, "safety-signature", Message::StepSafetySignature},
    {WriteStep::ConfigurationValid, "configuration-valid", Message::StepConfigurationValid},
    {WriteStep::OtherParameter, "other-parameter", Message::StepOtherParameter},
}};

// Dereferences the search result directly, so it relies on kSteps having a row for the step.
const StepRow& RowOf(WriteStep step) {
    return *std::ranges::find(kSteps, step, &StepRow::step);
}

/// "SRDO 1", or the signature's name in the language ("position").
std::string SignatureWords(std::string_view signature, Language language) {
    // Cuts off the four letters, so "srdo12" becomes "SRDO 12". The empty signature of the
    // configuration-valid write takes the other path, through ParameterName.
    if (signature.starts_with("srdo")) {
        return "SRDO " + std::string(signature.substr(4));
    }
    return std::string(ParameterName(signature, language));
}

bool IsSrdo(const DcfSignatureCheck& check) {
    return check.entry.index == ObjectIndex::kSrdoSignatures;
}

// A negative value wraps modulo 2^32: -1 becomes FFFFFFFFh.
std::uint32_t Unsigned(std::int64_t value) {
    return static_cast<std::uint32_t>(value);
}

// Appends writes in the order its methods are called and never sorts the finished list, so the
// call order is the order of the plan. The profile is held by reference and must outlive the
// planner.
class Planner {
public:
    explicit Planner(const DcfProfile& profile) : profile_(profile) {}

    /// An SRDO in use: off, its mapping where a file sets it, its parameters, on, signed. No
    /// entry is written twice with one value.
    void Srdo(const DcfSignatureCheck& check) {
        const int srdo = check.entry.sub;
        const std::vector<CoveredValue> values = CoveredValues(check);
        // Points into values, which stays unchanged while the pointer is in use. The loop below
        // can therefore leave out the direction by comparing addresses.
        const CoveredValue* direction =
            Find(values, Srdo::CommunicationObject(srdo), SubIndex::kSrdoDirection);
        Add(direction->entry, direction->width, Srdo::kNotUsed, WriteStep::SrdoOff, check);
        if (profile_.fixedMapping(srdo).empty()) {
            Mapping(values, srdo, check);
        }
        for (const CoveredValue& value : values) {
            if (value.entry.index == Srdo::CommunicationObject(srdo) && &value != direction) {
                Add(value.entry, value.width, *value.value, WriteStep::SrdoParameter, check,
                    value.name);
            }
        }
        // A direction of 1 is written as 0 at the start and as 1 here. An SRDO whose direction is
        // 0 can still arrive with verdict Ok, when its signature is right; the first write has
        // then already stored its value.
        if (*direction->value != Srdo::kNotUsed) {
            Add(direction->entry, direction->width, *direction->value, WriteStep::SrdoOn, check);
        }
        Add(check.entry, kSignatureSize, *check.computed, WriteStep::SrdoSignature, check);
    }

    /// An SRDO the file leaves unused: off.
    void UnusedSrdo(const DcfSignatureCheck& check) {
        // Relies on the direction being the first row of the parameter table. The check's own
        // values are not needed, as the value written is fixed.
        const SrdoParameter& direction = SrdoCommunicationParameters[0];
        Add({Srdo::CommunicationObject(check.entry.sub), direction.sub}, direction.width,
            Srdo::kNotUsed, WriteStep::SrdoNotUsed, check);
    }

    /// The device's own safety parameters, each entry once, then their signatures.
    void Safety(std::span<const DcfSignatureCheck* const> checks) {
        // Keeps the first check that covers an entry: if two signatures cover the same one, it is
        // written once, under the earlier check's name.
        std::vector<std::pair<CoveredValue, const DcfSignatureCheck*>> parameters;
        for (const DcfSignatureCheck* check : checks) {
            for (const CoveredValue& value : CoveredValues(*check)) {
                if (!value.fixed && std::ranges::none_of(parameters, [&](const auto& given) {
                        return given.first.entry == value.entry;
                    })) {
                    parameters.emplace_back(value, check);
                }
            }
        }
        // Orders by index, then by sub-index, whichever signature a parameter belongs to: 6200h
        // sub 2 comes before 6201h sub 0.
        std::ranges::stable_sort(parameters, [](const auto& a, const auto& b) {
            return std::pair(a.first.entry.index, a.first.entry.sub) <
                   std::pair(b.first.entry.index, b.first.entry.sub);
        });
        for (const auto& [value, check] : parameters) {
            Add(value.entry, value.width, *value.value, WriteStep::SafetyParameter, *check,
                value.name);
        }
        // A separate loop, because a parameter can count towards several signatures; all of them
        // must be written before the first signature is.
        for (const DcfSignatureCheck* check : checks) {
            Add(check->entry, kSignatureSize, *check->computed, WriteStep::SafetySignature, *check);
        }
    }

    // Call it once and last, since it moves the list out of the planner. The write belongs to no
    // signature or parameter, so both names stay empty.
    std::vector<PlannedWrite> Finish() {
        writes_.push_back({Srdo::kConfigurationValidEntry,
                           kConfigurationValidSize,
                           Unsigned(Srdo::kConfigurationValid),
                           WriteStep::ConfigurationValid,
                           {},
                           {}});
        return std::move(writes_);
    }

private:
    // Gives nullptr where no value has this entry. Srdo and Mapping use the result untested, so
    // the covered values must include the direction and, where the mapping is not fixed, its
    // count. The pointer is good only as long as the vector is.
    static const CoveredValue* Find(const std::vector<CoveredValue>& values, std::uint16_t index,
                                    std::uint8_t sub) {
        const auto found = std::ranges::find(values, ObjectEntry{index, sub}, &CoveredValue::entry);
        return found == values.end() ? nullptr : &*found;
    }

    /// Cleared, each entry, then counted.
    void Mapping(const std::vector<CoveredValue>& values, int srdo,
                 const DcfSignatureCheck& check) {
        // A count of 2 gives four writes: count 0, the two entries, count 2. A count of 0 gives
        // the clearing write, plus any entries among the values, and no second count.
        const CoveredValue* count = Find(values, Srdo::MappingObject(srdo), SubIndex::kHighest);
        Add(count->entry, count->width, 0, WriteStep::MappingCleared, check);
        for (const CoveredValue& value : values) {
            if (value.entry.index == Srdo::MappingObject(srdo) &&
                value.entry.sub != SubIndex::kHighest) {
                Add(value.entry, value.width, *value.value, WriteStep::MappingEntry, check);
            }
        }
        if (*count->value != 0) {
            Add(count->entry, count->width, *count->value, WriteStep::MappingCount, check);
        }
    }

    // The check's name is copied into the write, but the parameter's name is kept as a view, so
    // its text must outlive the plan.
    void Add(const ObjectEntry& entry, std::size_t size, std::int64_t value, WriteStep step,
             const DcfSignatureCheck& check, std::string_view parameter = {}) {
        writes_.push_back({entry, size, Unsigned(value), step, check.name, parameter});
    }

    const DcfProfile& profile_;
    std::vector<PlannedWrite> writes_;
};

/// ": the reason", or the stored and computed signatures of a mismatch.
std::string WrongBecause(const DcfSignatureCheck& check, Language language) {
    // The check's own message takes precedence; the two signatures are shown only without one, and
    // only if both are known.
    if (!check.message.empty()) {
        return ": " + check.message;
    }
    if (check.stored && check.computed) {
        return " " + Say(Message::NoPlanSignatures, language,
                         {SignatureText(*check.stored), SignatureText(*check.computed)});
    }
    return {};
}

} // namespace

// Bytes to bits: 2 gives "u16".
std::string SizeName(std::size_t size) {
    return "u" + std::to_string(8 * size);
}

std::string_view WriteStepName(WriteStep step) {
    return RowOf(step).name;
}

std::string WriteWhy(const PlannedWrite& write, Language language) {
    return Say(RowOf(write.step).why, language,
               {SignatureWords(write.signature, language),
                std::string(ParameterName(write.parameter, language)),
                std::to_string(write.entry.sub)});
}

std::vector<PlannedWrite> PlanWrites(std::span<const DcfSignatureCheck> checks,
                                     const DcfProfile& profile) {
    Planner planner(profile);
    std::vector<const DcfSignatureCheck*> safety;
    for (const DcfSignatureCheck& check : checks) {
        // Tested before the verdict Ok and without asking IsSrdo, so NotUsed must be given to
        // SRDOs alone. The other verdicts, such as Absent, add no writes.
        if (check.verdict == DcfVerdict::NotUsed) {
            planner.UnusedSrdo(check);
        } else if (check.verdict != DcfVerdict::Ok) {
            continue;
        } else if (IsSrdo(check)) {
            planner.Srdo(check);
        } else {
            safety.push_back(&check);
        }
    }
    planner.Safety(safety);
    return planner.Finish();
}

// Gathers every signature that is not right, parted by "; ", rather than stopping at the first.
std::string PlanRefusal(std::span<const DcfSignatureCheck> checks, Language language) {
    std::string wrong;
    for (const DcfSignatureCheck& check : checks) {
        if (!SignatureRight(check)) {
            wrong += (wrong.empty() ? "" : "; ") + SignatureWords(check.name, language) + " " +
                     std::string(VerdictWords(check.verdict, language)) +
                     WrongBecause(check, language);
        }
    }
    if (!wrong.empty()) {
        return Say(Message::NoPlanNotRight, language, {wrong});
    }
    // An empty list of checks counts as nothing configured too, and so gets a refusal.
    const bool configures = std::ranges::any_of(
        checks, [](const DcfSignatureCheck& check) { return check.verdict != DcfVerdict::Absent; });
    return configures ? std::string() : Say(Message::NoPlanNothing, language);
}

DcfFilePlan PlanFile(const DcfDocument& document, const DcfProfile& profile,
                     std::optional<int> nodeId, Language language) {
    // The checks stay in the plan even when it is refused, so a caller can still show them.
    DcfFilePlan plan{profile.check(document, nodeId, language), {}, {}};
    plan.refusal = PlanRefusal(plan.checks, language);
    if (plan.refusal.empty()) {
        plan.writes = PlanWrites(plan.checks, profile);
    }
    return plan;
}
