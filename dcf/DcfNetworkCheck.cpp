/*
 * Compares the nodes of one network with each other and returns what does not fit as findings in
 * the chosen language. The constructor of NetworkRules sorts the nodes' SRDOs into senders and
 * receivers; Check then runs the rules over these two lists, and each rule appends to one shared
 * list of findings. For each finding a rule makes a fresh Named, whose methods return the pieces
 * of the text and record the same files, objects and values beside it. The SRDOs are held by
 * pointer, so the nodes must stay in place until the check returns.
 */
#include "DcfEntries.h"
#include "DcfNetwork.h"
#include "signature/NumberText.h"

#include <algorithm>
#include <map>

namespace {

/// An SRDO of a node, by where both are in the network.
struct SrdoAt {
    // Both pointers are borrowed from the caller's nodes. The node's address also serves as its
    // identity: the rules tell a node's own SRDO from another's by comparing it, so two nodes with
    // the same node-ID stay distinct.
    const NetworkNode* node;
    const NetworkSrdo* srdo;

    /// Both COB-IDs known and the same as the other's.
    bool Matches(const NetworkSrdo& other) const {
        // The tests for a value come first because two empty optionals compare equal: without
        // them, two SRDOs that both lack their COB-IDs would match. The IDs are compared by
        // position, so 101h/102h does not match 102h/101h.
        return srdo->cobId1 && srdo->cobId2 && srdo->cobId1 == other.cobId1 &&
               srdo->cobId2 == other.cobId2;
    }
    // Judged by the reason text, not by the optionals: an empty reason means known.
    bool CobIdsKnown() const { return srdo->cobIdsUnknown.empty(); }
};

/// What a finding's text names, collected as the text is made, in the order it names them.
class Named {
public:
    explicit Named(Language language) : language_(language) {}

    std::string File(const NetworkNode& node) {
        // A file is recorded as often as it is named, so a finding about two SRDOs of one node
        // lists that file twice.
        finding_.files.push_back(node.file);
        return node.file;
    }
    /// "node7.dcf SRDO 1 (1301sub5)", by an entry of its communication object.
    std::string Srdo(const SrdoAt& at, std::uint8_t sub) {
        // A name before :: is looked up among types and namespaces only, so this method does not
        // hide the Srdo whose CommunicationObject is called here.
        return SrdoBy(at, {Srdo::CommunicationObject(at.srdo->number), sub});
    }
    /// "node7.dcf SRDO 1 (1381sub0)", by its mapping.
    std::string SrdoByMapping(const SrdoAt& at) {
        return SrdoBy(at, {Srdo::MappingObject(at.srdo->number), SrdoMappingCount.sub});
    }
    /// "node7.dcf 1800sub1 (PDO)".
    std::string Service(const NetworkNode& node, const NetworkCobId& other) {
        return File(node) + " " + Object(other.entry) + " (" +
               std::string(Text(ServiceMessage(other.service), language_)) + ")";
    }
    std::string Object(const ObjectEntry& entry) {
        finding_.objects.push_back(EntryName(entry));
        return finding_.objects.back();
    }
    std::string Value(std::string value) {
        finding_.values.push_back(value);
        return value;
    }
    // An unknown COB-ID shows as "?" in the text and adds nothing to the recorded values.
    std::string CobId(const std::optional<std::int64_t>& cobId) {
        return cobId ? Value(HexText(*cobId)) : "?";
    }
    std::string Number(std::int64_t number) { return Value(std::to_string(number)); }

    // Takes the place of the initial rule, severity and empty text, and moves the collected names
    // out with them. After this the object has nothing dependable left to give, so one Named
    // serves one finding.
    NetworkFinding Finding(NetworkRule rule, NetworkSeverity severity, Message message,
                           std::initializer_list<std::string_view> args) {
        finding_.rule = rule;
        finding_.severity = severity;
        finding_.text = Say(message, language_, args);
        return std::move(finding_);
    }

private:
    std::string SrdoBy(const SrdoAt& at, const ObjectEntry& entry) {
        const std::string file = File(*at.node);
        return file + " SRDO " + std::to_string(at.srdo->number) + " (" + Object(entry) + ")";
    }

    // Both kinds of PDO share one name. The switch has no default, which lets a compiler warn when
    // a service is added but not handled; SDO leaves the switch for the return below it.
    static Message ServiceMessage(NetworkService service) {
        switch (service) {
        case NetworkService::ReceivePdo:
        case NetworkService::TransmitPdo:
            return Message::NetworkPdo;
        case NetworkService::Emergency:
            return Message::NetworkEmergency;
        case NetworkService::Sync:
            return Message::NetworkSync;
        case NetworkService::Time:
            return Message::NetworkTime;
        case NetworkService::Sdo:
            break;
        }
        return Message::NetworkSdo;
    }

    Language language_;
    NetworkFinding finding_{NetworkRule::NodeId, NetworkSeverity::Fault, {}, {}, {}, {}};
};

/// The rules over all nodes, with the findings in the language.
class NetworkRules {
public:
    // Any direction other than transmit counts as receiving. Senders and receivers keep the order
    // of the nodes and of the SRDOs within each node, and the rules that take the first match
    // depend on that order.
    NetworkRules(std::span<const NetworkNode> nodes, Language language)
        : nodes_(nodes), language_(language) {
        for (const NetworkNode& node : nodes_) {
            for (const NetworkSrdo& srdo : node.srdos) {
                (srdo.direction == Srdo::kTransmit ? producers_ : consumers_)
                    .push_back({&node, &srdo});
            }
        }
    }

    // The order of the calls is the order of the findings; no rule reads what another has found.
    // The findings are moved out at the end, so an object is good for one call.
    std::vector<NetworkFinding> Check() {
        CheckNodeIds();
        CheckBitRates();
        CheckConfigurationValid();
        CheckProducers();
        for (const SrdoAt& consumer : consumers_) {
            CheckConsumer(consumer);
        }
        CheckCollisions();
        CheckCobIdPairs();
        CheckUnconsumed();
        return std::move(findings_);
    }

private:
    Named Name() const { return Named(language_); }

    // The arguments are views, mostly of temporary strings that live until the end of the calling
    // statement; a list of them stored beforehand would dangle. A braced list is evaluated from
    // left to right and before the call, so the Named has recorded its names, in the order of the
    // arguments, by the time the finding is taken from it.
    void Add(Named& named, NetworkRule rule, Message message,
             std::initializer_list<std::string_view> args,
             NetworkSeverity severity = NetworkSeverity::Fault) {
        findings_.push_back(named.Finding(rule, severity, message, args));
    }

    void CheckNodeIds() {
        std::map<int, const NetworkNode*> byId;
        for (const NetworkNode& node : nodes_) {
            Named n = Name();
            if (!node.nodeId) {
                Add(n, NetworkRule::NodeId, Message::NetworkNoNodeId,
                    {n.File(node), node.whyNoNodeId});
                continue;
            }
            // The map keeps the first node with an ID, and later ones are compared with it. Three
            // nodes with ID 5 give two findings, both naming the first node. A node without an ID
            // has its own finding and never enters the map.
            const auto [first, added] = byId.emplace(*node.nodeId, &node);
            if (!added) {
                Add(n, NetworkRule::NodeId, Message::NetworkNodeIdTwice,
                    {n.Number(*node.nodeId), n.File(*first->second), n.File(node)});
            }
        }
    }

    /// Every node on one bus runs at one bit rate; a node at another sees only error frames.
    void CheckBitRates() {
        std::map<std::string, std::vector<const NetworkNode*>> byRate;
        for (const NetworkNode& node : nodes_) {
            // A node without a bit rate is left out and so cannot disagree with the others.
            if (node.bitRate) {
                byRate[*node.bitRate].push_back(&node);
            }
        }
        if (byRate.size() < 2) {
            return;
        }
        // One finding covers all the rates, since nothing here tells which is the right one. With
        // a.dcf and b.dcf at "250" and c.dcf at "500", the text becomes "250: a.dcf b.dcf; 500:
        // c.dcf". Rates sort as text, so "1000" would stand before "250".
        Named n = Name();
        std::string rates;
        for (const auto& [rate, nodes] : byRate) {
            rates += (rates.empty() ? "" : "; ") + n.Value(rate) + ":";
            for (const NetworkNode* node : nodes) {
                rates += " " + n.File(*node);
            }
        }
        Add(n, NetworkRule::BitRate, Message::NetworkBitRates, {rates});
    }

    void CheckConfigurationValid() {
        for (const NetworkNode& node : nodes_) {
            // The entry matters only to a node that has SRDOs.
            if (node.srdos.empty() || node.configurationValid.Valid()) {
                continue;
            }
            Named n = Name();
            const std::optional<std::int64_t>& value = node.configurationValid.value;
            // Only a value the file gives is recorded with the finding. The words for a missing
            // one and the expected value appear in the text alone, as they do not go through the
            // Named.
            Add(n, NetworkRule::ConfigurationValid, Message::NetworkSrdosNotStarted,
                {n.File(node), n.Object(Srdo::kConfigurationValidEntry),
                 value ? n.Value(HexText(*value, 2))
                       : std::string(Text(Message::NetworkNotGiven, language_)),
                 HexText(Srdo::kConfigurationValid, 2)});
        }
    }

    void CheckProducers() {
        // Both COB-IDs of a sender go into this one map, so a clash is found across positions too.
        // If A sends 101h/102h and B sends 103h/101h, B's second claim fails and the finding names
        // A by its first COB-ID and B by its second. An SRDO that gives one ID twice clashes with
        // itself.
        std::map<std::int64_t, SrdoAt> byCobId;
        const auto claim = [&](const SrdoAt& at, const std::optional<std::int64_t>& cobId,
                               std::uint8_t sub) {
            if (!cobId) {
                return;
            }
            const auto [first, added] = byCobId.emplace(*cobId, at);
            if (!added) {
                // The map holds the SRDO but not which of its COB-IDs made the claim, so that is
                // worked out again. Testing the first one first is right even where both are
                // equal, because the first is claimed first.
                const std::uint8_t firstSub = first->second.srdo->cobId1 == cobId
                                                  ? SubIndex::kSrdoCobId1
                                                  : SubIndex::kSrdoCobId2;
                Named n = Name();
                Add(n, NetworkRule::Producer, Message::NetworkProducedTwice,
                    {n.CobId(cobId), n.Srdo(first->second, firstSub), n.Srdo(at, sub)});
            }
        };
        for (const SrdoAt& producer : producers_) {
            claim(producer, producer.srdo->cobId1, SubIndex::kSrdoCobId1);
            claim(producer, producer.srdo->cobId2, SubIndex::kSrdoCobId2);
        }
    }

    /// The first sender of the receiver's COB-IDs on a node other than its own, or on its own.
    const SrdoAt* ProducerFor(const SrdoAt& consumer, bool ownNode) const {
        // The result points into producers_, which does not change after construction, or is null
        // where no sender has both COB-IDs.
        const auto found = std::ranges::find_if(producers_, [&](const SrdoAt& at) {
            return (at.node == consumer.node) == ownNode && at.Matches(*consumer.srdo);
        });
        return found == producers_.end() ? nullptr : &*found;
    }

    void CheckConsumer(const SrdoAt& consumer) {
        // Without its COB-IDs a receiver cannot be paired with a sender, so the comparisons below
        // are skipped.
        if (!consumer.CobIdsKnown()) {
            Named n = Name();
            Add(n, NetworkRule::Consumer, Message::NetworkReceivesUnknown,
                {n.Srdo(consumer, SubIndex::kSrdoCobId1), consumer.srdo->cobIdsUnknown});
            return;
        }
        // A sender on another node takes precedence: one on the receiver's own node is reported
        // only where no other node sends the pair. Lengths and times are compared with the first
        // matching sender alone; further senders of the same COB-IDs are the concern of
        // CheckProducers.
        if (const SrdoAt* producer = ProducerFor(consumer, false)) {
            CheckLengths(consumer, *producer);
            CheckTimes(consumer, *producer);
        } else if (const SrdoAt* own = ProducerFor(consumer, true)) {
            Named n = Name();
            Add(n, NetworkRule::OwnSrdo, Message::NetworkReceivesOwn,
                {n.Srdo(consumer, SubIndex::kSrdoCobId1), n.CobId(consumer.srdo->cobId1),
                 n.CobId(consumer.srdo->cobId2), n.Srdo(*own, SubIndex::kSrdoCobId1)});
        } else {
            ReportNoProducer(consumer);
        }
    }

    /// A receiver maps as many bits as its sender: a longer frame is read only in part, a
    /// shorter one not at all.
    void CheckLengths(const SrdoAt& consumer, const SrdoAt& producer) {
        const auto& receives = consumer.srdo->bits;
        const auto& sends = producer.srdo->bits;
        // Where either mapping's length is unknown there is nothing to compare.
        if (!receives || !sends ||
            (receives->normal == sends->normal && receives->inverted == sends->inverted)) {
            return;
        }
        // One longer part is enough. A receiver of 16 and 8 bits facing a sender of 8 and 16 is
        // reported as longer, since one of the frames is then too short for it.
        const bool longer =
            receives->normal > sends->normal || receives->inverted > sends->inverted;
        Named n = Name();
        Add(n, NetworkRule::Consumer,
            longer ? Message::NetworkReceiverLonger : Message::NetworkReceiverShorter,
            {n.SrdoByMapping(consumer), n.Number(receives->normal), n.Number(receives->inverted),
             n.SrdoByMapping(producer), n.Number(sends->normal), n.Number(sends->inverted)});
    }

    void CheckTimes(const SrdoAt& consumer, const SrdoAt& producer) {
        const NetworkSrdo& receives = *consumer.srdo;
        const NetworkSrdo& sends = *producer.srdo;
        // Equal times are reported as well, as they leave no margin for a late frame: with a
        // sender at 50, a receiver at 50 is reported and one at 51 is not. A time missing on
        // either side skips the test.
        if (receives.time && sends.time && *receives.time <= *sends.time) {
            Named n = Name();
            Add(n, NetworkRule::Consumer, Message::NetworkCycleTooShort,
                {n.Srdo(consumer, SubIndex::kSrdoRefreshTime), n.Number(*receives.time),
                 n.Srdo(producer, SubIndex::kSrdoRefreshTime), n.Number(*sends.time)});
        }
        // Independent of the test above, so one pair of SRDOs can give two findings. The sender is
        // named but none of its values is compared.
        if (receives.srvt && *receives.srvt < 1) {
            Named n = Name();
            Add(n, NetworkRule::Consumer, Message::NetworkSrvtTooShort,
                {n.Srdo(consumer, SubIndex::kSrdoValidationTime), n.Number(*receives.srvt),
                 n.Srdo(producer, SubIndex::kSrdoCobId1)});
        }
    }

    /// Names the SRDO that sends one of the two COB-IDs, where one does, or one that may send
    /// them, where its COB-IDs are unknown.
    void ReportNoProducer(const SrdoAt& consumer) {
        const NetworkSrdo& receives = *consumer.srdo;
        // ProducerFor has already failed, so a sender found here shares exactly one COB-ID with
        // the receiver, in the same position. For a receiver of 102h/101h, a sender of 101h/102h
        // is not near, as neither position agrees.
        const auto near = std::ranges::find_if(producers_, [&](const SrdoAt& at) {
            return at.node != consumer.node &&
                   ((at.srdo->cobId1 && at.srdo->cobId1 == receives.cobId1) ||
                    (at.srdo->cobId2 && at.srdo->cobId2 == receives.cobId2));
        });
        const auto unknown =
            std::ranges::find_if(producers_, [](const SrdoAt& at) { return !at.CobIdsKnown(); });
        // The receiver and its COB-IDs are recorded before the branches because each of the three
        // texts starts with them. Just one branch may add a finding, as that empties the Named.
        Named n = Name();
        const std::string receiver = n.Srdo(consumer, SubIndex::kSrdoCobId1);
        const std::string cobId1 = n.CobId(receives.cobId1);
        const std::string cobId2 = n.CobId(receives.cobId2);
        if (near != producers_.end()) {
            Add(n, NetworkRule::Consumer, Message::NetworkProducerDiffers,
                {receiver, cobId1, cobId2, n.Srdo(*near, SubIndex::kSrdoCobId1),
                 n.CobId(near->srdo->cobId1), n.CobId(near->srdo->cobId2)});
        } else if (unknown != producers_.end()) {
            Add(n, NetworkRule::Consumer, Message::NetworkNoKnownProducer,
                {receiver, cobId1, cobId2, n.Srdo(*unknown, SubIndex::kSrdoCobId1),
                 unknown->srdo->cobIdsUnknown});
        } else {
            Add(n, NetworkRule::Consumer, Message::NetworkNoProducer, {receiver, cobId1, cobId2});
        }
    }

    /// Every SRDO with the COB-ID, with which of its two it is; senders before receivers.
    std::vector<std::pair<SrdoAt, std::uint8_t>> SrdosWith(std::int64_t cobId) const {
        std::vector<std::pair<SrdoAt, std::uint8_t>> found;
        for (const auto* group : {&producers_, &consumers_}) {
            for (const SrdoAt& at : *group) {
                // The else keeps an SRDO whose two COB-IDs are equal from being listed twice; it
                // then stands under its first.
                if (at.srdo->cobId1 == cobId) {
                    found.emplace_back(at, SubIndex::kSrdoCobId1);
                } else if (at.srdo->cobId2 == cobId) {
                    found.emplace_back(at, SubIndex::kSrdoCobId2);
                }
            }
        }
        return found;
    }

    /// A receive PDO of another node may listen to an SRDO, as a monitor does: it sends nothing.
    /// Every other service on an SRDO's COB-ID breaks the SRDO or the service.
    void CheckCollisions() {
        for (const NetworkNode& node : nodes_) {
            for (const NetworkCobId& other : node.otherCobIds) {
                const auto srdos = SrdosWith(other.cobId);
                if (srdos.empty()) {
                    continue;
                }
                // Looks through all the SRDOs with this COB-ID, not only the one named below: a
                // receive PDO is a mere listener only if none of them is on its own node. If node
                // 7 sends an SRDO on 101h, a receive PDO with 101h on node 9 gives a note, while
                // the same PDO on node 7, or a transmit PDO on node 9, gives a fault.
                const auto same = std::ranges::find_if(
                    srdos, [&](const auto& srdo) { return srdo.first.node == &node; });
                const bool listens =
                    other.service == NetworkService::ReceivePdo && same == srdos.end();
                // One finding for each COB-ID of the other service, however many SRDOs use it. The
                // front is a sender wherever there is one, by the order SrdosWith keeps.
                const auto& [srdo, sub] = srdos.front();
                Named n = Name();
                Add(n, NetworkRule::Collision,
                    listens ? Message::NetworkPdoListens : Message::NetworkCollision,
                    {n.CobId(other.cobId), n.Service(node, other), n.Srdo(srdo, sub)},
                    listens ? NetworkSeverity::Note : NetworkSeverity::Fault);
            }
        }
    }

    /// Where a node's own profile takes any pair, the device at the other end may not.
    void CheckCobIdPairs() {
        for (const auto* group : {&producers_, &consumers_}) {
            for (const SrdoAt& at : *group) {
                const NetworkSrdo& srdo = *at.srdo;
                // The tests for both COB-IDs must stand before CobIdsPaired, which is given their
                // values. The profile is followed without a test, so each node with SRDOs needs
                // one.
                if (at.node->profile->refusesUnpairedCobIds || !srdo.cobId1 || !srdo.cobId2 ||
                    Srdo::CobIdsPaired(*srdo.cobId1, *srdo.cobId2)) {
                    continue;
                }
                Named n = Name();
                Add(n, NetworkRule::CobIdPair, Message::NetworkCobIdsNotPaired,
                    {n.Srdo(at, SubIndex::kSrdoCobId2), n.CobId(srdo.cobId1), n.CobId(srdo.cobId2)},
                    NetworkSeverity::Note);
            }
        }
    }

    void CheckUnconsumed() {
        for (const SrdoAt& producer : producers_) {
            // A receiver on the sender's own node counts here too; CheckConsumer is where such a
            // pair is reported.
            if (std::ranges::any_of(consumers_, [&](const SrdoAt& consumer) {
                    return producer.Matches(*consumer.srdo);
                })) {
                continue;
            }
            Named n = Name();
            // A sender with unknown COB-IDs may well have a receiver, so it gets a text of its own
            // with the reason instead of being called unreceived.
            if (!producer.CobIdsKnown()) {
                Add(n, NetworkRule::Unconsumed, Message::NetworkSendsUnknown,
                    {n.Srdo(producer, SubIndex::kSrdoCobId1), producer.srdo->cobIdsUnknown},
                    NetworkSeverity::Note);
                continue;
            }
            Add(n, NetworkRule::Unconsumed, Message::NetworkUnconsumed,
                {n.Srdo(producer, SubIndex::kSrdoCobId1), n.CobId(producer.srdo->cobId1),
                 n.CobId(producer.srdo->cobId2)},
                NetworkSeverity::Note);
        }
    }

    std::span<const NetworkNode> nodes_;
    Language language_;
    // Filled by the constructor alone. ProducerFor hands out pointers to these elements, which
    // adding to the list later could leave dangling.
    std::vector<SrdoAt> producers_;
    std::vector<SrdoAt> consumers_;
    std::vector<NetworkFinding> findings_;
};

} // namespace

// The rules object lives for this one call, so the nodes are borrowed no longer than that. An
// empty span gives no findings.
std::vector<NetworkFinding> CheckNetwork(std::span<const NetworkNode> nodes, Language language) {
    return NetworkRules(nodes, language).Check();
}
