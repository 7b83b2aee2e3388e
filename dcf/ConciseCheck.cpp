/*
 * Replays the writes of a concise DCF in order against a model of the device, then compares what
 * the device ends up holding with the plan. JudgeConciseDcf asks DeviceSeen::Refusal about each
 * write before Take records it, because a refusal depends on the earlier writes alone. Once all
 * are taken, Difference sets each planned entry against the last write of it. CheckedConciseDcf
 * turns the same judgement on this program's own output: it encodes a plan, decodes the bytes and
 * judges them by that plan.
 */
#include "ConciseCheck.h"

#include "DcfEntries.h"
#include "signature/NumberText.h"
#include "signature/SrdoObjects.h"

#include <map>
#include <utility>

namespace {

using EntryKey = std::pair<std::uint16_t, std::uint8_t>;

EntryKey KeyOf(const ObjectEntry& entry) {
    return {entry.index, entry.sub};
}

/// What the device holds of the writes so far; an entry not written holds what it held before,
/// which may be anything.
class DeviceSeen {
public:
    /// Why the device refuses the write, or nothing.
    std::optional<Message> Refusal(const ConciseWrite& write) const {
        if (!Srdo::IsMappingObject(write.entry.index)) {
            return std::nullopt;
        }
        const std::uint16_t direction =
            Srdo::CommunicationObject(Srdo::OfMappingObject(write.entry.index));
        // Holds is false for an entry not yet written, so a mapping write is refused until the
        // writes themselves have set the direction to kNotUsed.
        if (!Holds({direction, SubIndex::kSrdoDirection}, Srdo::kNotUsed)) {
            return Message::ConciseSrdoInUse;
        }
        // Sub-index kHighest is exempt, as writing it is how the count becomes 0 in the first
        // place.
        if (write.entry.sub != SubIndex::kHighest &&
            !Holds({write.entry.index, SubIndex::kHighest}, 0)) {
            return Message::ConciseMappingInUse;
        }
        return std::nullopt;
    }

    // A later write of the same entry replaces the earlier one, as it would in the device.
    void Take(const ConciseWrite& write) { held_[KeyOf(write.entry)] = write; }

    const ConciseWrite* Held(const ObjectEntry& entry) const {
        const auto found = held_.find(KeyOf(entry));
        return found == held_.end() ? nullptr : &found->second;
    }

private:
    bool Holds(const ObjectEntry& entry, std::int64_t value) const {
        const ConciseWrite* held = Held(entry);
        // Data without a value, such as 5 bytes, gives an empty optional, which equals no number.
        return held != nullptr && ConciseValue(*held) == value;
    }

    std::map<EntryKey, ConciseWrite> held_;
};

/// "13FFsub1: 0x4A1E, the plan 0x9C75", or that the entry is not written.
std::string Difference(const PlannedWrite& planned, const ConciseWrite* held, Language language) {
    const std::string entry = EntryName(planned.entry);
    const std::string wanted = HexText(planned.value);
    if (held == nullptr) {
        return Say(Message::ConciseNotWritten, language, {entry, wanted});
    }
    const std::optional<std::uint32_t> value = ConciseValue(*held);
    // The size is compared as well, since 05 and 05 00 read as the same number but are different
    // writes. Data longer than 4 bytes has no value, so its length is shown instead, such as "8
    // bytes".
    if (held->data.size() != planned.size || value != planned.value) {
        return Say(Message::ConciseOtherValue, language,
                   {entry, value ? HexText(*value) : std::to_string(held->data.size()) + " bytes",
                    wanted});
    }
    return {};
}

} // namespace

ConciseJudgement JudgeConciseDcf(std::span<const ConciseWrite> writes,
                                 std::span<const PlannedWrite> plan, Language language) {
    ConciseJudgement judgement;
    DeviceSeen device;
    for (std::size_t at = 0; at < writes.size(); ++at) {
        // Only the first refusal is kept. A refused write is still taken below, so the differences
        // are judged as if every write had arrived.
        if (const std::optional<Message> refusal = device.Refusal(writes[at]);
            refusal && !judgement.refusedAt) {
            judgement.refusedAt = at;
            judgement.refusal = Say(*refusal, language, {EntryName(writes[at].entry)});
        }
        device.Take(writes[at]);
    }
    // The value each entry ends with, against the plan's last write of it.
    std::map<EntryKey, const PlannedWrite*> last;
    for (const PlannedWrite& write : plan) {
        // The pointers refer into the caller's plan. The map also sorts the differences by index,
        // then sub-index.
        last[KeyOf(write.entry)] = &write;
    }
    for (const auto& [key, planned] : last) {
        if (std::string difference = Difference(*planned, device.Held(planned->entry), language);
            !difference.empty()) {
            judgement.differences.push_back(std::move(difference));
        }
    }
    // The check for emptiness comes first because back() needs at least one write.
    judgement.endsValid = !writes.empty() &&
                          writes.back().entry == Srdo::kConfigurationValidEntry &&
                          ConciseValue(writes.back()) == Srdo::kConfigurationValid;
    return judgement;
}

std::optional<std::string> CheckedConciseDcf(std::span<const PlannedWrite> writes) {
    std::string bytes = EncodeConciseDcf(writes);
    const ConciseDcfReading reading = DecodeConciseDcf(bytes);
    // A plan that writes one entry twice with the same value and size gives nothing here, since
    // the decoder refuses it as EntryTwice.
    if (reading.fault || !JudgeConciseDcf(reading.writes, writes, kEnglish).Right()) {
        return std::nullopt;
    }
    return bytes;
}
