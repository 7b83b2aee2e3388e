#pragma once

#include "DcfCheck.h"
#include "DcfProfile.h"
#include "signature/SrdoRecord.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A CANopen Safety network checked as a whole, before it is powered: every node's configuration
// file by its own profile, and then what ties the nodes together. Each SRDO a node sends must be
// sent by that node alone; each SRDO a node receives must be sent by exactly one other, with the
// same COB-IDs, the same mapped length and a refresh time shorter than the receiver's safeguard
// cycle time; and no SRDO may share a COB-ID with a PDO or an emergency object of any node.

/// One SRDO a node uses, as the network sees it.
struct NetworkSrdo {
    int number = 0;
    /// Srdo::kTransmit or Srdo::kReceive.
    std::int64_t direction = Srdo::kNotUsed;
    /// Sub-index 2: the refresh time of one it sends, the safeguard cycle time of one it receives.
    std::optional<std::int64_t> time;
    /// Sub-index 3: the validation time.
    std::optional<std::int64_t> srvt;
    std::optional<std::int64_t> cobId1;
    std::optional<std::int64_t> cobId2;
    /// The bits it carries, where every mapping entry is known.
    std::optional<SrdoMappedBits> bits;
};

/// A COB-ID another object of the node uses: a PDO in use, or the emergency object.
struct NetworkCobId {
    ObjectEntry entry;
    std::int64_t cobId = 0;
    bool emergency = false;
};

/// One node of the network: its file checked alone, and what it contributes to the bus.
struct NetworkNode {
    /// The file as messages name it.
    std::string file;
    const DcfProfile* profile = nullptr;
    std::optional<int> nodeId;
    /// Why the file names no node-ID, where it names none.
    std::string whyNoNodeId;
    std::vector<DcfSignatureCheck> checks;
    std::vector<NetworkSrdo> srdos;
    std::vector<NetworkCobId> otherCobIds;
};

/// The numbers of the node's SRDOs in use in the direction (Srdo::kTransmit or Srdo::kReceive).
std::vector<int> SrdoNumbers(const NetworkNode& node, std::int64_t direction);

/// The sections a network's reading keeps: every profile's, the PDOs' communication objects and
/// the emergency object's COB-ID.
const DcfInterest& NetworkInterest();

/// The first profile of DcfProfiles whose objects the file has: the sensor's where it configures
/// the sensor's own objects, any device's SRDOs otherwise.
const DcfProfile& FittingProfile(const DcfDocument& document);

/// The node's file checked by the profile, with its SRDOs in use and its other COB-IDs. nodeId
/// replaces the file's own for $NODEID formulas; messages come in the language.
NetworkNode ReadNetworkNode(std::string file, const DcfDocument& document,
                            const DcfProfile& profile, std::optional<int> nodeId,
                            Language language = kEnglish);

/// Which of the network's rules a finding is about.
enum class NetworkRule {
    NodeId,     ///< a node-ID given twice, or none
    Producer,   ///< a COB-ID sent by more than one SRDO
    Consumer,   ///< a received SRDO without its one sender, or not matching it
    Collision,  ///< an SRDO's COB-ID that a PDO or an emergency object uses too
    Unconsumed, ///< an SRDO sent that no node receives: information only
};

struct NetworkFinding {
    NetworkRule rule;
    /// What is wrong, naming the files, objects and values; one line.
    std::string text;

    bool Fault() const { return rule != NetworkRule::Unconsumed; }
};

/// What ties the nodes together, checked; each file's own checks are the nodes'.
std::vector<NetworkFinding> CheckNetwork(std::span<const NetworkNode> nodes,
                                         Language language = kEnglish);
