#include "DcfEntries.h"
#include "DcfNetwork.h"
#include "signature/NumberText.h"

#include <algorithm>
#include <map>

namespace {

/// An SRDO of a node, by where both are in the network.
struct SrdoAt {
    const NetworkNode* node;
    const NetworkSrdo* srdo;

    bool Matches(const NetworkSrdo& other) const {
        return srdo->cobId1 == other.cobId1 && srdo->cobId2 == other.cobId2;
    }
};

/// The rules over all nodes, with the findings in the language.
class NetworkRules {
public:
    NetworkRules(std::span<const NetworkNode> nodes, Language language)
        : nodes_(nodes), language_(language) {
        for (const NetworkNode& node : nodes_) {
            for (const NetworkSrdo& srdo : node.srdos) {
                (srdo.direction == Srdo::kTransmit ? producers_ : consumers_)
                    .push_back({&node, &srdo});
            }
        }
    }

    std::vector<NetworkFinding> Check() {
        CheckNodeIds();
        CheckProducers();
        for (const SrdoAt& consumer : consumers_) {
            CheckConsumer(consumer);
        }
        CheckCollisions();
        CheckUnconsumed();
        return std::move(findings_);
    }

private:
    void Add(NetworkRule rule, Message message, std::initializer_list<std::string_view> args) {
        findings_.push_back({rule, Say(message, language_, args)});
    }

    /// "node7.dcf SRDO 1 (1301sub5)", by an entry of its communication object.
    static std::string Named(const SrdoAt& at, std::uint8_t sub) {
        return NamedBy(at, {Srdo::CommunicationObject(at.srdo->number), sub});
    }
    /// "node7.dcf SRDO 1 (1381sub0)", by its mapping.
    static std::string NamedByMapping(const SrdoAt& at) {
        return NamedBy(at, {Srdo::MappingObject(at.srdo->number), SrdoMappingCount.sub});
    }
    static std::string NamedBy(const SrdoAt& at, const ObjectEntry& entry) {
        return at.node->file + " SRDO " + std::to_string(at.srdo->number) + " (" +
               EntryName(entry) + ")";
    }

    static std::string CobIdText(const std::optional<std::int64_t>& cobId) {
        return cobId ? HexText(*cobId) : "?";
    }

    void CheckNodeIds() {
        std::map<int, const NetworkNode*> byId;
        for (const NetworkNode& node : nodes_) {
            if (!node.nodeId) {
                Add(NetworkRule::NodeId, Message::NetworkNoNodeId, {node.file, node.whyNoNodeId});
                continue;
            }
            const auto [first, added] = byId.emplace(*node.nodeId, &node);
            if (!added) {
                Add(NetworkRule::NodeId, Message::NetworkNodeIdTwice,
                    {std::to_string(*node.nodeId), first->second->file, node.file});
            }
        }
    }

    void CheckProducers() {
        std::map<std::int64_t, SrdoAt> byCobId;
        const auto claim = [&](const SrdoAt& at, const std::optional<std::int64_t>& cobId,
                               std::uint8_t sub) {
            if (!cobId) {
                return;
            }
            const auto [first, added] = byCobId.emplace(*cobId, at);
            if (!added) {
                const std::uint8_t firstSub = first->second.srdo->cobId1 == cobId
                                                  ? SubIndex::kSrdoCobId1
                                                  : SubIndex::kSrdoCobId2;
                Add(NetworkRule::Producer, Message::NetworkProducedTwice,
                    {HexText(*cobId), Named(first->second, firstSub), Named(at, sub)});
            }
        };
        for (const SrdoAt& producer : producers_) {
            claim(producer, producer.srdo->cobId1, SubIndex::kSrdoCobId1);
            claim(producer, producer.srdo->cobId2, SubIndex::kSrdoCobId2);
        }
    }

    void CheckConsumer(const SrdoAt& consumer) {
        const NetworkSrdo& receives = *consumer.srdo;
        const auto producer = std::ranges::find_if(
            producers_, [&](const SrdoAt& at) { return at.Matches(receives); });
        if (producer == producers_.end()) {
            ReportNoProducer(consumer);
            return;
        }
        const NetworkSrdo& sends = *producer->srdo;
        if (receives.bits && sends.bits &&
            (receives.bits->normal != sends.bits->normal ||
             receives.bits->inverted != sends.bits->inverted)) {
            Add(NetworkRule::Consumer, Message::NetworkLengthsDiffer,
                {NamedByMapping(consumer), std::to_string(receives.bits->normal),
                 std::to_string(receives.bits->inverted), NamedByMapping(*producer),
                 std::to_string(sends.bits->normal), std::to_string(sends.bits->inverted)});
        }
        if (receives.time && sends.time && *receives.time <= *sends.time) {
            Add(NetworkRule::Consumer, Message::NetworkCycleTooShort,
                {Named(consumer, SubIndex::kSrdoRefreshTime), std::to_string(*receives.time),
                 Named(*producer, SubIndex::kSrdoRefreshTime), std::to_string(*sends.time)});
        }
        if (receives.srvt && *receives.srvt < 1) {
            Add(NetworkRule::Consumer, Message::NetworkSrvtTooShort,
                {Named(consumer, SubIndex::kSrdoValidationTime), std::to_string(*receives.srvt),
                 Named(*producer, SubIndex::kSrdoCobId1)});
        }
    }

    /// Names the SRDO that sends one of the two COB-IDs, where one does.
    void ReportNoProducer(const SrdoAt& consumer) {
        const NetworkSrdo& receives = *consumer.srdo;
        const auto near = std::ranges::find_if(producers_, [&](const SrdoAt& at) {
            return at.srdo->cobId1 == receives.cobId1 || at.srdo->cobId2 == receives.cobId2;
        });
        if (near == producers_.end()) {
            Add(NetworkRule::Consumer, Message::NetworkNoProducer,
                {Named(consumer, SubIndex::kSrdoCobId1), CobIdText(receives.cobId1),
                 CobIdText(receives.cobId2)});
            return;
        }
        Add(NetworkRule::Consumer, Message::NetworkProducerDiffers,
            {Named(consumer, SubIndex::kSrdoCobId1), CobIdText(receives.cobId1),
             CobIdText(receives.cobId2), Named(*near, SubIndex::kSrdoCobId1),
             CobIdText(near->srdo->cobId1), CobIdText(near->srdo->cobId2)});
    }

    /// The first SRDO with the COB-ID, and which of its two it is; senders before receivers.
    std::optional<std::pair<SrdoAt, std::uint8_t>> SrdoWith(std::int64_t cobId) const {
        for (const auto* group : {&producers_, &consumers_}) {
            for (const SrdoAt& at : *group) {
                if (at.srdo->cobId1 == cobId) {
                    return std::pair{at, SubIndex::kSrdoCobId1};
                }
                if (at.srdo->cobId2 == cobId) {
                    return std::pair{at, SubIndex::kSrdoCobId2};
                }
            }
        }
        return std::nullopt;
    }

    void CheckCollisions() {
        for (const NetworkNode& node : nodes_) {
            for (const NetworkCobId& other : node.otherCobIds) {
                if (const auto srdo = SrdoWith(other.cobId)) {
                    const Message kind =
                        other.emergency ? Message::NetworkEmergency : Message::NetworkPdo;
                    Add(NetworkRule::Collision, Message::NetworkCollision,
                        {HexText(other.cobId),
                         node.file + " " + EntryName(other.entry) + " (" +
                             std::string(Text(kind, language_)) + ")",
                         Named(srdo->first, srdo->second)});
                }
            }
        }
    }

    void CheckUnconsumed() {
        for (const SrdoAt& producer : producers_) {
            if (std::ranges::none_of(consumers_, [&](const SrdoAt& consumer) {
                    return producer.Matches(*consumer.srdo);
                })) {
                Add(NetworkRule::Unconsumed, Message::NetworkUnconsumed,
                    {Named(producer, SubIndex::kSrdoCobId1), CobIdText(producer.srdo->cobId1),
                     CobIdText(producer.srdo->cobId2)});
            }
        }
    }

    std::span<const NetworkNode> nodes_;
    Language language_;
    std::vector<SrdoAt> producers_;
    std::vector<SrdoAt> consumers_;
    std::vector<NetworkFinding> findings_;
};

} // namespace

std::vector<NetworkFinding> CheckNetwork(std::span<const NetworkNode> nodes, Language language) {
    return NetworkRules(nodes, language).Check();
}
