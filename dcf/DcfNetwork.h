#pragma once

#include "DcfCheck.h"
#include "DcfProfile.h"
#include "DcfSrdoCheck.h"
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
// cycle time; no SRDO may share a COB-ID with another service of any node (PDO, emergency, SYNC,
// TIME, SDO); every node must run at one bit rate and be told to use its SRDOs (13FEh).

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
    /// Why a COB-ID is unknown, where one is; empty where both are known.
    std::string cobIdsUnknown;
    /// The bits it carries, where every mapping entry is known.
    std::optional<SrdoMappedBits> bits;
};

/// The services besides SRDOs whose COB-IDs a node's file gives.
enum class NetworkService { ReceivePdo, TransmitPdo, Emergency, Sync, Time, Sdo };

/// A COB-ID another service of the node uses.
struct NetworkCobId {
    ObjectEntry entry;
    std::int64_t cobId = 0;
    NetworkService service = NetworkService::TransmitPdo;
};

/// One node of the network: its file checked alone, and what it contributes to the bus.
struct NetworkNode {
    /// The file as messages name it.
    std::string file;
    const DcfProfile* profile = nullptr;
    /// Why the file is read by its profile.
    ProfileEvidence evidence = ProfileEvidence::Given;
    std::optional<int> nodeId;
    /// Why the file names no node-ID, where it names none.
    std::string whyNoNodeId;
    /// The bit rate the file configures (kbit/s, as the file gives it), where it gives one.
    std::optional<std::string> bitRate;
    /// 13FEh, which must hold 0xA5 for the device to use its SRDOs.
    DcfConfigurationValid configurationValid;
    std::vector<DcfSignatureCheck> checks;
    std::vector<NetworkSrdo> srdos;
    std::vector<NetworkCobId> otherCobIds;
};

/// The numbers of the node's SRDOs in use in the direction (Srdo::kTransmit or Srdo::kReceive).
std::vector<int> SrdoNumbers(const NetworkNode& node, std::int64_t direction);

/// The same as text, runs of three or more as ranges: "1-9 12"; "-" for none.
std::string SrdoNumbersText(const NetworkNode& node, std::int64_t direction);

/// The sections a network's reading keeps: every profile's, and the COB-IDs of the services
/// besides SRDOs.
const DcfInterest& NetworkInterest();

/// The node's file checked by the profile chosen, with its SRDOs in use and its other COB-IDs.
/// nodeId replaces the file's own for $NODEID formulas; messages come in the language.
NetworkNode ReadNetworkNode(std::string file, const DcfDocument& document, ProfileChoice profile,
                            std::optional<int> nodeId, Language language = kEnglish);

/// Which of the network's rules a finding is about.
enum class NetworkRule {
    NodeId,             ///< a node-ID given twice, or none
    Producer,           ///< a COB-ID sent by more than one SRDO
    Consumer,           ///< a received SRDO without its one sender, or not matching it
    OwnSrdo,            ///< a node that receives an SRDO only it sends
    Collision,          ///< an SRDO's COB-ID that another service uses too
    BitRate,            ///< files that give different bit rates
    ConfigurationValid, ///< SRDOs in use on a node whose 13FEh does not let them start
    CobIdPair,          ///< a second COB-ID that is not the first plus one
    Unconsumed,         ///< an SRDO sent that no node receives
    PassedOver,         ///< a file found in a folder that configures no node
};

enum class NetworkSeverity { Fault, Note };

struct NetworkFinding {
    NetworkRule rule;
    NetworkSeverity severity = NetworkSeverity::Fault;
    /// What is wrong, naming the files, objects and values; one line.
    std::string text;
    /// What the text names, for a program to read: the files, the objects ("1301sub5") and the
    /// values (COB-IDs, times, bit rates), each in the order the text names them.
    std::vector<std::string> files;
    std::vector<std::string> objects;
    std::vector<std::string> values;

    bool Fault() const { return severity == NetworkSeverity::Fault; }
};

/// What ties the nodes together, checked; each file's own checks are the nodes'.
std::vector<NetworkFinding> CheckNetwork(std::span<const NetworkNode> nodes,
                                         Language language = kEnglish);

/// Whether the file configures a node: it names a node-ID or gives a ParameterValue in what the
/// network reads. A device's data sheet (EDS) does neither.
bool ConfiguresNode(const DcfDocument& document);

/// The note on a file the network passes over, why saying why: found in a folder, it configures
/// no node (Message::NetworkPassedOver), or it is no file to read (a link that leads nowhere, a
/// FIFO, macOS metadata).
NetworkFinding PassedOverFinding(const std::string& file, Message why,
                                 Language language = kEnglish);

/// How a network came out: every file's signatures right and no fault, or how many are not.
struct NetworkTally {
    int files = 0;
    int filesNotRight = 0;
    int faults = 0;
    int notes = 0;

    bool Right() const { return filesNotRight == 0 && faults == 0; }
};

NetworkTally TallyNetwork(std::span<const NetworkNode> nodes,
                          std::span<const NetworkFinding> findings);
