#include "DcfWritePlan.h"

#include "DcfCovered.h"
#include "signature/SrdoObjects.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

/// The bytes 13FFh and 61FFh keep a signature in, and 13FEh its flag.
constexpr std::size_t kSignatureSize = 2;
constexpr std::size_t kConfigurationValidSize = 1;

constexpr std::array<std::pair<WriteStep, std::string_view>, 11> kStepNames{{
    {WriteStep::SrdoOff, "srdo-off"},
    {WriteStep::MappingCleared, "mapping-cleared"},
    {WriteStep::MappingEntry, "mapping-entry"},
    {WriteStep::MappingCount, "mapping-count"},
    {WriteStep::SrdoParameter, "srdo-parameter"},
    {WriteStep::SrdoOn, "srdo-on"},
    {WriteStep::SrdoNotUsed, "srdo-not-used"},
    {WriteStep::SrdoSignature, "srdo-signature"},
    {WriteStep::SafetyParameter, "safety-parameter"},
    {WriteStep::SafetySignature, "safety-signature"},
    {WriteStep::ConfigurationValid, "configuration-valid"},
}};

bool IsSrdo(const DcfSignatureCheck& check) {
    return check.entry.index == ObjectIndex::kSrdoSignatures;
}

std::uint32_t Unsigned(std::int64_t value) {
    return static_cast<std::uint32_t>(value);
}

class Planner {
public:
    explicit Planner(const DcfProfile& profile) : profile_(profile) {}

    /// An SRDO in use: off, its mapping where a file sets it, its parameters, on, signed. No
    /// entry is written twice with one value.
    void Srdo(const DcfSignatureCheck& check) {
        const int srdo = check.entry.sub;
        const std::vector<CoveredValue> values = CoveredValues(check);
        const CoveredValue* direction =
            Find(values, Srdo::CommunicationObject(srdo), SubIndex::kSrdoDirection);
        Add(direction->entry, direction->width, Srdo::kNotUsed, WriteStep::SrdoOff, check);
        if (profile_.fixedMapping(srdo).empty()) {
            Mapping(values, srdo, check);
        }
        for (const CoveredValue& value : values) {
            if (value.entry.index == Srdo::CommunicationObject(srdo) && &value != direction) {
                Add(value.entry, value.width, *value.value, WriteStep::SrdoParameter, check);
            }
        }
        if (*direction->value != Srdo::kNotUsed) {
            Add(direction->entry, direction->width, *direction->value, WriteStep::SrdoOn, check);
        }
        Add(check.entry, kSignatureSize, *check.computed, WriteStep::SrdoSignature, check);
    }

    /// An SRDO the file leaves unused: off.
    void UnusedSrdo(const DcfSignatureCheck& check) {
        const SrdoParameter& direction = SrdoCommunicationParameters[0];
        Add({Srdo::CommunicationObject(check.entry.sub), direction.sub}, direction.width,
            Srdo::kNotUsed, WriteStep::SrdoNotUsed, check);
    }

    /// The device's own safety parameters, each entry once, then their signatures.
    void Safety(std::span<const DcfSignatureCheck* const> checks) {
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
        std::ranges::stable_sort(parameters, [](const auto& a, const auto& b) {
            return std::pair(a.first.entry.index, a.first.entry.sub) <
                   std::pair(b.first.entry.index, b.first.entry.sub);
        });
        for (const auto& [value, check] : parameters) {
            Add(value.entry, value.width, *value.value, WriteStep::SafetyParameter, *check);
        }
        for (const DcfSignatureCheck* check : checks) {
            Add(check->entry, kSignatureSize, *check->computed, WriteStep::SafetySignature, *check);
        }
    }

    std::vector<PlannedWrite> Finish() {
        writes_.push_back({Srdo::kConfigurationValidEntry,
                           kConfigurationValidSize,
                           Unsigned(Srdo::kConfigurationValid),
                           WriteStep::ConfigurationValid,
                           {}});
        return std::move(writes_);
    }

private:
    static const CoveredValue* Find(const std::vector<CoveredValue>& values, std::uint16_t index,
                                    std::uint8_t sub) {
        const auto found = std::ranges::find(values, ObjectEntry{index, sub}, &CoveredValue::entry);
        return found == values.end() ? nullptr : &*found;
    }

    /// Cleared, each entry, then counted.
    void Mapping(const std::vector<CoveredValue>& values, int srdo,
                 const DcfSignatureCheck& check) {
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

    void Add(const ObjectEntry& entry, std::size_t size, std::int64_t value, WriteStep step,
             const DcfSignatureCheck& check) {
        writes_.push_back({entry, size, Unsigned(value), step, check.name});
    }

    const DcfProfile& profile_;
    std::vector<PlannedWrite> writes_;
};

} // namespace

std::string_view WriteStepName(WriteStep step) {
    return std::ranges::find(kStepNames, step, &std::pair<WriteStep, std::string_view>::first)
        ->second;
}

std::vector<PlannedWrite> PlanWrites(std::span<const DcfSignatureCheck> checks,
                                     const DcfProfile& profile) {
    Planner planner(profile);
    std::vector<const DcfSignatureCheck*> safety;
    for (const DcfSignatureCheck& check : checks) {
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
