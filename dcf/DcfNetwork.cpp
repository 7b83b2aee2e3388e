/*
 * Gathers from one configuration file what the check of a whole CANopen network needs, and sums up
 * the outcome of that check. NetworkInterest names the objects whose sections the reading has to
 * keep; a further service needs its objects there as well as in OtherCobIds. ReadNetworkNode
 * settles the node-ID first and passes it to the functions that collect the SRDOs and the other
 * services' COB-IDs. A value that cannot be read does not stop the reading: it is left out, stays
 * an empty optional or is explained in words.
 */
#include "DcfNetwork.h"

#include "DcfDeviceFacts.h"
#include "DcfEntries.h"
#include "DcfInteger.h"
#include "DcfKeys.h"
#include "DcfParameterCheck.h"

#include <algorithm>

namespace {

/// The emergency object's COB-ID, and the one it has where no file says: 80h + node-ID.
constexpr ObjectEntry kEmergencyCobId{ObjectIndex::kEmergencyCobId, SubIndex::kHighest};
constexpr std::int64_t kEmergencyBase = 0x80;
constexpr ObjectEntry kSyncCobId{ObjectIndex::kSyncCobId, SubIndex::kHighest};
constexpr ObjectEntry kTimeCobId{ObjectIndex::kTimeCobId, SubIndex::kHighest};

using namespace SrdoCheckPlace;

// The sub-index of the checked entry serves as the SRDO's number, from which SrdosInUse also finds
// the communication object.
int SrdoNumber(const DcfSignatureCheck& check) {
    return check.entry.sub;
}

/// The bits the SRDO carries: by the mapping the file gives, else by the one the device fixes.
std::optional<SrdoMappedBits> BitsOf(const DcfSignatureCheck& check, const DcfProfile& profile) {
    std::vector<std::uint32_t> mapping;
    // The values behind the mapping count are the mapped entries. One unknown entry leaves the
    // whole length unknown, as the sum of the others would be too small.
    for (std::size_t i = kMappingCountAt + 1; i < check.values.size(); ++i) {
        if (!check.values[i]) {
            return std::nullopt;
        }
        mapping.push_back(static_cast<std::uint32_t>(*check.values[i]));
    }
    // The device's fixed mapping stands in only where the count itself is unknown. A count the
    // file gives, even 0, keeps it out, and with no entries the bits stay unknown.
    if (!check.values[kMappingCountAt]) {
        mapping = profile.fixedMapping(SrdoNumber(check));
    }
    if (mapping.empty()) {
        return std::nullopt;
    }
    return MappedBits(mapping);
}

/// Why the file gives no number for the COB-ID entry; empty where it gives one.
std::string WhyCobIdUnknown(const DcfDocument& document, const ObjectEntry& entry,
                            std::optional<int> nodeId, Language language) {
    const DcfEntryReading reading = ReadDcfEntry(document, entry, nodeId, language);
    switch (reading.outcome) {
    case DcfEntryReading::Outcome::Value:
        return {};
    case DcfEntryReading::Outcome::Missing:
        return Say(Message::CobIdNotGiven, language, {EntryName(entry)});
    case DcfEntryReading::Outcome::NeedsNodeId:
        return Say(Message::CobIdNeedsNodeId, language,
                   {EntryName(entry), WhyNoNodeId(document, language)});
    // Both outcomes share the message after the switch, which names the place the reading reports
    // instead of the entry.
    case DcfEntryReading::Outcome::Unreadable:
    case DcfEntryReading::Outcome::Faulty:
        break;
    }
    return Say(Message::CobIdUnreadable, language, {reading.where});
}

// Joins the reasons for the two COB-IDs with "; " where both are unknown. The text is empty
// exactly when both have a number, which is how NetworkSrdo tells the two cases apart.
std::string WhyCobIdsUnknown(const DcfDocument& document, int srdo, std::optional<int> nodeId,
                             Language language) {
    std::string why;
    for (const std::uint8_t sub : {SubIndex::kSrdoCobId1, SubIndex::kSrdoCobId2}) {
        const std::string one =
            WhyCobIdUnknown(document, {Srdo::CommunicationObject(srdo), sub}, nodeId, language);
        why += why.empty() || one.empty() ? one : "; " + one;
    }
    return why;
}

std::vector<NetworkSrdo> SrdosInUse(const DcfDocument& document, const DcfProfile& profile,
                                    std::optional<int> nodeId, Language language) {
    std::vector<NetworkSrdo> srdos;
    for (const DcfSignatureCheck& check : CheckSrdos(document, nodeId)) {
        const std::optional<std::int64_t> direction = check.values[kDirectionAt];
        // An empty optional is unequal to both constants, so an SRDO whose direction is unknown is
        // skipped like an unused one, and the dereference below has a value.
        if (direction != Srdo::kTransmit && direction != Srdo::kReceive) {
            continue;
        }
        const int number = SrdoNumber(check);
        // The values follow the member order of NetworkSrdo. Time, validation time and both
        // COB-IDs have the same type, so swapping two of them would still compile.
        srdos.push_back({number, *direction, check.values[kTimeAt], check.values[kSrvtAt],
                         check.values[kCobId1At], check.values[kCobId2At],
                         WhyCobIdsUnknown(document, number, nodeId, language),
                         BitsOf(check, profile)});
    }
    return srdos;
}

/// The 11-bit identifier of a COB-ID entry in use; nothing for one not used or a 29-bit one,
/// which no SRDO's can equal.
std::optional<std::int64_t> CobIdInUse(std::int64_t value) {
    // The flags have to be tested before the mask below removes them, or a disabled entry would
    // look like one in use.
    if ((value & (CobIdBit::kNotValid | CobIdBit::kExtended)) != 0) {
        return std::nullopt;
    }
    return value & CobIdBit::kIdentifier;
}

/// The value the file gives the entry, where it gives a number.
std::optional<std::int64_t> ValueOf(const DcfDocument& document, const ObjectEntry& entry,
                                    std::optional<int> nodeId) {
    // The language has no effect on the result, because only the outcome and the number are used.
    const DcfEntryReading reading = ReadDcfEntry(document, entry, nodeId, kEnglish);
    if (reading.outcome != DcfEntryReading::Outcome::Value) {
        return std::nullopt;
    }
    return reading.value;
}

/// Adds the COB-ID of each entry in use: sub-index sub of every object from first to last.
void AddCobIds(const DcfDocument& document, std::optional<int> nodeId, std::uint16_t first,
               std::uint16_t last, std::uint8_t sub, NetworkService service,
               std::vector<NetworkCobId>& cobIds) {
    // The counter is wider than the 16-bit index, so the loop ends even if last is 0xFFFF, where a
    // 16-bit counter would wrap to 0.
    for (std::uint32_t index = first; index <= last; ++index) {
        const ObjectEntry entry{static_cast<std::uint16_t>(index), sub};
        if (const std::optional<std::int64_t> value = ValueOf(document, entry, nodeId)) {
            if (const std::optional<std::int64_t> cobId = CobIdInUse(*value)) {
                cobIds.push_back({entry, *cobId, service});
            }
        }
    }
}

// Falls back to the default COB-ID only where the entry is missing and the node-ID is known: node
// 5 then gets 0x85. An entry that is present but unreadable, or marked as not used, adds nothing,
// so no COB-ID is assumed against what the file says.
void AddEmergencyCobId(const DcfDocument& document, std::optional<int> nodeId,
                       std::vector<NetworkCobId>& cobIds) {
    const DcfEntryReading emergency = ReadDcfEntry(document, kEmergencyCobId, nodeId, kEnglish);
    if (emergency.outcome == DcfEntryReading::Outcome::Value) {
        if (const std::optional<std::int64_t> cobId = CobIdInUse(emergency.value)) {
            cobIds.push_back({kEmergencyCobId, *cobId, NetworkService::Emergency});
        }
    } else if (emergency.outcome == DcfEntryReading::Outcome::Missing && nodeId) {
        cobIds.push_back({kEmergencyCobId, kEmergencyBase + *nodeId, NetworkService::Emergency});
    }
}

/// SYNC's COB-ID is every node's, whether it sends or receives the message; TIME's is the
/// node's where it receives or sends it.
void AddSyncAndTimeCobIds(const DcfDocument& document, std::optional<int> nodeId,
                          std::vector<NetworkCobId>& cobIds) {
    // In these two entries both bits tell the node's role. They are cleared before CobIdInUse,
    // which would otherwise take the kNotValid bit to mean that the entry is not used.
    constexpr std::int64_t kRoles = CobIdBit::kNotValid | CobIdBit::kProducer;
    if (const std::optional<std::int64_t> sync = ValueOf(document, kSyncCobId, nodeId)) {
        if (const std::optional<std::int64_t> cobId = CobIdInUse(*sync & ~kRoles)) {
            cobIds.push_back({kSyncCobId, *cobId, NetworkService::Sync});
        }
    }
    const std::optional<std::int64_t> time = ValueOf(document, kTimeCobId, nodeId);
    // With neither role bit set the node takes no part in TIME, and the entry is left out. SYNC
    // above has no such test.
    if (time && (*time & kRoles) != 0) {
        if (const std::optional<std::int64_t> cobId = CobIdInUse(*time & ~kRoles)) {
            cobIds.push_back({kTimeCobId, *cobId, NetworkService::Time});
        }
    }
}

std::vector<NetworkCobId> OtherCobIds(const DcfDocument& document, std::optional<int> nodeId) {
    std::vector<NetworkCobId> cobIds;
    AddCobIds(document, nodeId, ObjectIndex::kReceivePdosFirst, ObjectIndex::kReceivePdosLast,
              SubIndex::kPdoCobId, NetworkService::ReceivePdo, cobIds);
    AddCobIds(document, nodeId, ObjectIndex::kTransmitPdosFirst, ObjectIndex::kTransmitPdosLast,
              SubIndex::kPdoCobId, NetworkService::TransmitPdo, cobIds);
    // Each pass takes one sub-index through servers and clients alike, from the first server
    // object to the last client object.
    for (const std::uint8_t sub : {SubIndex::kSdoCobIdToServer, SubIndex::kSdoCobIdToClient}) {
        AddCobIds(document, nodeId, ObjectIndex::kSdoServersFirst, ObjectIndex::kSdoClientsLast,
                  sub, NetworkService::Sdo, cobIds);
    }
    AddEmergencyCobId(document, nodeId, cobIds);
    AddSyncAndTimeCobIds(document, nodeId, cobIds);
    return cobIds;
}

/// The bit rate of the commissioning section: a number as decimal text, anything else as given.
std::optional<std::string> BitRateOf(const DcfDocument& document) {
    const DcfDeviceFacts facts = ReadDeviceFacts(document);
    const std::optional<std::string_view> text = FactValue(facts.commissioning, kBaudrateKey);
    if (!text) {
        return std::nullopt;
    }
    // Numbers are brought to one form, so that "0x7D" and "125" both become "125" and compare
    // equal as text. With no node-ID passed, a $NODEID formula is an error here and stays as
    // written.
    const DcfInteger rate = ParseDcfInteger(*text, std::nullopt);
    return rate.error == DcfIntegerError::None ? std::to_string(rate.value) : std::string(*text);
}

/// "1-3" for a run of three or more, "1 2" for two, "1" for one.
std::string RunText(int first, int last) {
    if (last - first >= 2) {
        return std::to_string(first) + "-" + std::to_string(last);
    }
    return first == last ? std::to_string(first)
                         : std::to_string(first) + " " + std::to_string(last);
}

// Both ends belong to the range; the wider counter again lets last be 0xFFFF.
void SetRange(DcfInterest& interest, std::uint16_t first, std::uint16_t last) {
    for (std::uint32_t index = first; index <= last; ++index) {
        interest.objects.set(index);
    }
}

} // namespace

// Keeps the order of node.srdos, on which the runs in SrdoNumbersText depend.
std::vector<int> SrdoNumbers(const NetworkNode& node, std::int64_t direction) {
    std::vector<int> numbers;
    for (const NetworkSrdo& srdo : node.srdos) {
        if (srdo.direction == direction) {
            numbers.push_back(srdo.number);
        }
    }
    return numbers;
}

std::string SrdoNumbersText(const NetworkNode& node, std::int64_t direction) {
    const std::vector<int> numbers = SrdoNumbers(node, direction);
    std::string text;
    for (std::size_t first = 0; first < numbers.size();) {
        std::size_t last = first;
        // Extends the run while the next number is one higher; the bound is tested first so that
        // the index stays valid. For 1, 2, 3, 5, 6 the first run ends at 3 and the second at 6,
        // which gives "1-3 5 6". Numbers out of ascending order would merely split into more runs.
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) {
            ++last;
        }
        text += (text.empty() ? "" : " ") + RunText(numbers[first], numbers[last]);
        first = last + 1;
    }
    return text.empty() ? "-" : text;
}

const DcfInterest& NetworkInterest() {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference. The additions go into a local object and leave the profiles' own interest as
    // it is.
    static const DcfInterest interest = [] {
        DcfInterest kept = EveryProfileInterest();
        SetRange(kept, ObjectIndex::kReceivePdosFirst, ObjectIndex::kReceivePdosLast);
        SetRange(kept, ObjectIndex::kTransmitPdosFirst, ObjectIndex::kTransmitPdosLast);
        SetRange(kept, ObjectIndex::kSdoServersFirst, ObjectIndex::kSdoClientsLast);
        for (const std::uint16_t index :
             {ObjectIndex::kEmergencyCobId, ObjectIndex::kSyncCobId, ObjectIndex::kTimeCobId}) {
            kept.objects.set(index);
        }
        return kept;
    }();
    return interest;
}

NetworkNode ReadNetworkNode(std::string file, const DcfDocument& document, ProfileChoice profile,
                            std::optional<int> nodeId, Language language) {
    const std::optional<int> id = DcfNodeId(document, nodeId);
    // The initialisers follow the member order of NetworkNode. The profile pointer is dereferenced
    // here, so it must not be null, and the node stores it, so the profile has to outlive the
    // node. The profile's check receives the caller's nodeId, while the other readers receive the
    // id settled above.
    return {std::move(file),
            profile.profile,
            profile.evidence,
            id,
            id ? std::string() : WhyNoNodeId(document, language),
            BitRateOf(document),
            ConfigurationValidOf(document, id),
            profile.profile->check(document, nodeId, language),
            SrdosInUse(document, *profile.profile, id, language),
            OtherCobIds(document, id)};
}

bool ConfiguresNode(const DcfDocument& document) {
    // No node-ID is passed in, so that one given by a caller cannot make a data sheet count as a
    // node's file. Otherwise one ParameterValue key in any kept section is enough, even with an
    // empty value.
    return DcfNodeId(document, std::nullopt) ||
           std::ranges::any_of(document.Sections(), [](const DcfSection& section) {
               return DcfDocument::FindKey(section, kParameterValue) != nullptr;
           });
}

// The file's name goes into both the text and the list for programs; there are no objects or
// values to name. As a Note it leaves NetworkTally::Right unaffected.
NetworkFinding PassedOverFinding(const std::string& file, Message why, Language language) {
    return {
        NetworkRule::PassedOver, NetworkSeverity::Note, Say(why, language, {file}), {file}, {}, {}};
}

NetworkTally TallyNetwork(std::span<const NetworkNode> nodes,
                          std::span<const NetworkFinding> findings) {
    NetworkTally tally;
    tally.files = static_cast<int>(nodes.size());
    // A file counts once, however many of its checks fail.
    tally.filesNotRight = static_cast<int>(std::ranges::count_if(
        nodes, [](const NetworkNode& node) { return !SignaturesRight(node.checks); }));
    tally.faults = static_cast<int>(std::ranges::count_if(findings, &NetworkFinding::Fault));
    // Whatever is not a fault is a note: five findings with two faults leave three notes. A third
    // severity would be counted as a note here.
    tally.notes = static_cast<int>(findings.size()) - tally.faults;
    return tally;
}
