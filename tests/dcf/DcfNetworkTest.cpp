// The example network of tests/data/network checked as a whole: clean as it is, and broken one
// rule at a time in a copy whose changed file is signed again, so that only the network is wrong.

#include "dcf/DcfNetwork.h"

#include "dcf/DcfSigning.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The names under tests/data/network that ExampleNetwork reads. A file added to that directory
// takes part only once it is named here, and the node count of 6 in the first test then has to
// change with it.
constexpr const char* kFiles[] = {"brake-node20.dcf", "door-node33.dcf", "drive-node10.dcf",
                                  "io-node7.dcf",     "plc-node12.dcf",  "sensor-node1.dcf"};

using NetworkTexts = std::map<std::string, std::string>;

// Reads the files anew on every call, so a test may change its copy without touching another's. A
// file that cannot be opened gives an empty text under its name, not a failure at this point.
NetworkTexts ExampleNetwork() {
    NetworkTexts texts;
    for (const char* name : kFiles) {
        // Binary mode keeps the line ends as they are stored. Text mode on Windows would turn CRLF
        // into LF, and the change to sensor-node1.dcf that spells out \r\n would no longer be
        // found.
        std::ifstream in(std::string(KVX_TEST_DATA_DIR "/network/") + name, std::ios::binary);
        texts[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return texts;
}

using Changes = std::vector<std::pair<std::string, std::string>>;

/// The text with each "from" replaced by its "to", signed again where its values allow and sign
/// asks for it.
std::string Changed(std::string text, const Changes& changes, bool sign = true) {
    // The changes are applied in order, each to the text the earlier ones left, and each replaces
    // only the first place where its "from" stands.
    for (const auto& [from, to] : changes) {
        const std::size_t at = text.find(from);
        // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and this
        // function returns a string. A "from" that is not found fails the test and leaves the text
        // as it was.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) {
            text.replace(at, from.size(), to);
        }
    }
    if (!sign) {
        return text;
    }
    // The text is not moved into the document, because it is still the result when the signing
    // ends with another outcome than Signed.
    const DcfDocument document(text, NetworkInterest());
    DcfSigning signing =
        SignDcf(document, std::nullopt, kEnglish, *FittingProfile(document).profile);
    return signing.outcome == DcfSigning::Outcome::Signed ? signing.text.Joined() : text;
}

// The nodes stand in the order of their file names, as NetworkTexts is a sorted map. They are kept
// beside the findings so that a test can look at the signature checks of each file too.
struct CheckedNetwork {
    std::vector<NetworkNode> nodes;
    std::vector<NetworkFinding> findings;
};

// Does for texts in memory what a check of several files needs: read each as a node with the
// profile that fits it, then compare the nodes with each other. CheckNetwork runs after the loop
// because its rules span files. Each document ends with its turn of the loop, so a node must not
// depend on it afterwards.
CheckedNetwork NetworkChecked(const NetworkTexts& texts) {
    CheckedNetwork network;
    for (const auto& [name, text] : texts) {
        const DcfDocument document(text, NetworkInterest());
        network.nodes.push_back(
            ReadNetworkNode(name, document, FittingProfile(document), std::nullopt));
    }
    network.findings = CheckNetwork(network.nodes);
    return network;
}

// The baseline of the broken cases below: since the unchanged network gives no finding, whatever
// they find comes from their own change.
TEST(DcfNetwork, ExampleNetwork_EveryFileRightAndNoFinding) {
    const CheckedNetwork network = NetworkChecked(ExampleNetwork());
    ASSERT_EQ(network.nodes.size(), 6U);
    for (const NetworkNode& node : network.nodes) {
        EXPECT_EQ(node.profile->name, node.file == "sensor-node1.dcf" ? "kvx" : "cia304");
        EXPECT_TRUE(node.nodeId) << node.file;
        for (const DcfSignatureCheck& check : node.checks) {
            EXPECT_EQ(check.verdict, DcfVerdict::Ok) << node.file << " " << check.name;
        }
    }
    // Fails once for each finding with its text, which says more than a comparison of the count
    // with zero.
    for (const NetworkFinding& finding : network.findings) {
        ADD_FAILURE() << finding.text;
    }
}

// One row of the table below. The rows fill the fields by position, so their order matters, and
// severity comes last so that rows expecting a fault can leave it out. The name becomes part of
// the gtest name: it must be unique and hold only letters, digits and underscores.
struct BrokenCase {
    const char* name;
    const char* file;
    Changes changes;
    NetworkRule rule;
    /// What the findings must name: files, and words of the cause.
    std::vector<std::string> named;
    NetworkSeverity severity = NetworkSeverity::Fault;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of BrokenCase.
// Without it a failure would print the bytes of the struct.
void PrintTo(const BrokenCase& broken, std::ostream* os) {
    *os << broken.name;
}

/// An entry's section as the example network writes it: an SRDO's by the data type of its
/// sub-index, every other one UNSIGNED32.
std::string Value(const std::string& section, const std::string& value) {
    // Only the last character of the section decides, and only for sections starting with 13:
    // "1301sub2" gives 0x0006, "1301sub5" gives 0x0007, while "1400sub1" gives 0x0007 despite its
    // 1. Section 13FE would get 0x0007 here, so the case that changes it writes its 0x0005 section
    // out by hand.
    const char last = section.back();
    const bool srdo = section.starts_with("13");
    const std::string type = !srdo                        ? "0x0007"
                             : last == '2'                ? "0x0006"
                             : last == '1' || last == '3' ? "0x0005"
                                                          : "0x0007";
    // The text must match the file byte for byte, as it serves as a search text in Changed. The
    // closing line end makes the value match whole: a search for the value 1 does not stop at a
    // value 15. Lines end in LF, so cases on the CRLF sensor file spell out their text instead.
    return "[" + section + "]\nDataType=" + type + "\nAccessType=rw\nParameterValue=" + value +
           "\n";
}

class BrokenNetwork : public testing::TestWithParam<BrokenCase> {};

// Changes one file, checks the whole network and asks for at least one finding with both the rule
// and the severity of the case. Further findings do not fail it, as one change may break more than
// one rule.
TEST_P(BrokenNetwork, FoundWithTheFilesNamed) {
    const BrokenCase& broken = GetParam();
    NetworkTexts texts = ExampleNetwork();
    // A file name that is not in the network would add an empty text here; the first change then
    // fails, as its "from" is not found.
    texts[broken.file] = Changed(texts[broken.file], broken.changes);
    const CheckedNetwork network = NetworkChecked(texts);
    // The texts of the findings are joined, both as the message of a failure and as the text
    // searched for the names. The names may therefore be spread over several findings.
    std::string said;
    bool found = false;
    for (const NetworkFinding& finding : network.findings) {
        said += finding.text + "\n";
        found = found || (finding.rule == broken.rule && finding.severity == broken.severity);
    }
    EXPECT_TRUE(found) << said;
    // What is only a note is never a fault as well.
    if (broken.severity == NetworkSeverity::Note) {
        EXPECT_TRUE(std::ranges::none_of(network.findings, [&](const NetworkFinding& finding) {
            return finding.rule == broken.rule && finding.Fault();
        })) << said;
    }
    for (const std::string& file : broken.named) {
        EXPECT_NE(said.find(file), std::string::npos) << file << " not named in\n" << said;
    }
}

// Most rows move a value onto one that another file uses, such as NodeID 20 onto the 12 of
// plc-node12.dcf. In the mapping rows the low byte is the length in bits: 0x62000120 maps 32 bits,
// 0x62000110 only 16. Rows that replace "[1014]" put a new section ahead of it. The last two rows
// keep the COB-ID the same in number: $NODEID+0x12D at node 20 and $NODEID+0x135 at node 12 both
// give 0x141, so only the missing NodeID is wrong.
INSTANTIATE_TEST_SUITE_P(
    OneRuleEach, BrokenNetwork,
    testing::Values(
        BrokenCase{"NodeIdTwice",
                   "brake-node20.dcf",
                   {{"NodeID=20", "NodeID=12"}},
                   NetworkRule::NodeId,
                   {"brake-node20.dcf", "plc-node12.dcf"}},
        BrokenCase{"NoNodeId",
                   "brake-node20.dcf",
                   {{"NodeID=20\n", ""}},
                   NetworkRule::NodeId,
                   {"brake-node20.dcf"}},
        BrokenCase{"SentTwice",
                   "door-node33.dcf",
                   {{Value("1302sub1", "0"), Value("1302sub1", "1")}},
                   NetworkRule::Producer,
                   {"door-node33.dcf", "plc-node12.dcf"}},
        BrokenCase{"NobodySendsIt",
                   "drive-node10.dcf",
                   {{Value("1301sub5", "0x111"), Value("1301sub5", "0x115")},
                    {Value("1301sub6", "0x112"), Value("1301sub6", "0x116")}},
                   NetworkRule::Consumer,
                   {"drive-node10.dcf", "sensor-node1.dcf"}},
        BrokenCase{"ReceiverMapsLess",
                   "io-node7.dcf",
                   {{"0x62000120", "0x62000110"}, {"0x62010120", "0x62010110"}},
                   NetworkRule::Consumer,
                   {"io-node7.dcf", "sensor-node1.dcf", "reads only the first 16 bits"}},
        BrokenCase{"ReceiverMapsMore",
                   "plc-node12.dcf",
                   {{"0x62100120", "0x62100110"}, {"0x62110120", "0x62110110"}},
                   NetworkRule::Consumer,
                   {"brake-node20.dcf", "plc-node12.dcf", "too short for the receiver"}},
        BrokenCase{"CycleNotLongerThanRefresh",
                   "brake-node20.dcf",
                   {{Value("1301sub2", "40"), Value("1301sub2", "15")}},
                   NetworkRule::Consumer,
                   {"brake-node20.dcf", "plc-node12.dcf"}},
        BrokenCase{"NoValidationTime",
                   "brake-node20.dcf",
                   {{Value("1301sub3", "20"), Value("1301sub3", "0")}},
                   NetworkRule::Consumer,
                   {"brake-node20.dcf", "plc-node12.dcf"}},
        BrokenCase{"PdoOnAnSrdosCobId",
                   "plc-node12.dcf",
                   {{Value("1800sub1", "$NODEID+0x180"), Value("1800sub1", "0x131")}},
                   NetworkRule::Collision,
                   {"plc-node12.dcf", "drive-node10.dcf"}},
        BrokenCase{"EmergencyOnAnSrdosCobId",
                   "door-node33.dcf",
                   {{"[1014]\nDataType=0x0007\nAccessType=rw\nParameterValue=$NODEID+0x80",
                     "[1014]\nDataType=0x0007\nAccessType=rw\nParameterValue=0x151"}},
                   NetworkRule::Collision,
                   {"door-node33.dcf", "plc-node12.dcf"}},
        BrokenCase{"ReceivesItsOwnSrdo",
                   "io-node7.dcf",
                   {{Value("1301sub5", "0x101"), Value("1301sub5", "0x121")},
                    {Value("1301sub6", "0x102"), Value("1301sub6", "0x122")}},
                   NetworkRule::OwnSrdo,
                   {"io-node7.dcf SRDO 1", "io-node7.dcf SRDO 2", "own frames"}},
        BrokenCase{"SyncOnAnSrdosCobId",
                   "plc-node12.dcf",
                   {{"[1014]", Value("1005", "0x40000121") + "\n[1014]"}},
                   NetworkRule::Collision,
                   {"plc-node12.dcf 1005sub0 (SYNC)", "io-node7.dcf SRDO 2"}},
        BrokenCase{"TimeOnAnSrdosCobId",
                   "brake-node20.dcf",
                   {{"[1014]", Value("1012", "0x80000151") + "\n[1014]"}},
                   NetworkRule::Collision,
                   {"brake-node20.dcf 1012sub0 (TIME)", "plc-node12.dcf SRDO 5"}},
        BrokenCase{"SdoServerOnAnSrdosCobId",
                   "door-node33.dcf",
                   {{"[1014]", Value("1200sub2", "0x132") + "\n[1014]"}},
                   NetworkRule::Collision,
                   {"door-node33.dcf 1200sub2 (SDO)", "drive-node10.dcf SRDO 3"}},
        BrokenCase{"ReceivePdoOfTheReceiver",
                   "drive-node10.dcf",
                   {{Value("1400sub1", "$NODEID+0x200"), Value("1400sub1", "0x121")}},
                   NetworkRule::Collision,
                   {"drive-node10.dcf 1400sub1 (PDO)"}},
        BrokenCase{"ReceivePdoOfAMonitorListens",
                   "brake-node20.dcf",
                   {{Value("1400sub1", "$NODEID+0x200"), Value("1400sub1", "0x121")}},
                   NetworkRule::Collision,
                   {"brake-node20.dcf 1400sub1 (PDO)", "adds no sender"},
                   NetworkSeverity::Note},
        BrokenCase{"OtherBitRate",
                   "brake-node20.dcf",
                   {{"Baudrate=250", "Baudrate=500"}},
                   NetworkRule::BitRate,
                   {"250:", "500: brake-node20.dcf"}},
        BrokenCase{"SrdosNotStarted",
                   "brake-node20.dcf",
                   {{"[13FE]\nDataType=0x0005\nAccessType=rw\nParameterValue=0xA5",
                     "[13FE]\nDataType=0x0005\nAccessType=rw\nParameterValue=0"}},
                   NetworkRule::ConfigurationValid,
                   {"brake-node20.dcf uses SRDOs, but 13FEsub0 is 0x00"}},
        BrokenCase{"SensorsCobIdsNotPaired",
                   "sensor-node1.dcf",
                   {{"DefaultValue=0x112\r\nPDOMapping=0\r\nParameterValue=0x112",
                     "DefaultValue=0x112\r\nPDOMapping=0\r\nParameterValue=0x114"}},
                   NetworkRule::CobIdPair,
                   {"sensor-node1.dcf SRDO 2 (1302sub6)"},
                   NetworkSeverity::Note},
        BrokenCase{
            "ReceiverNeedsTheNodeIdNobodyGave",
            "brake-node20.dcf",
            {{"NodeID=20\n", ""}, {Value("1301sub5", "0x141"), Value("1301sub5", "$NODEID+0x12D")}},
            NetworkRule::Consumer,
            {"brake-node20.dcf SRDO 1", "$NODEID formula"}},
        BrokenCase{
            "SenderNeedsTheNodeIdNobodyGave",
            "plc-node12.dcf",
            {{"NodeID=12\n", ""}, {Value("1304sub5", "0x141"), Value("1304sub5", "$NODEID+0x135")}},
            NetworkRule::Consumer,
            {"brake-node20.dcf SRDO 1", "plc-node12.dcf SRDO 4", "$NODEID formula"}}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// Like BrokenCase, but with nothing to be found. sign has no default, so each row has to say
// whether its file is signed again; a row about a stale signature must pass false to keep it
// stale.
struct SoundCase {
    const char* name;
    const char* file;
    Changes changes;
    bool sign;
};

void PrintTo(const SoundCase& sound, std::ostream* os) {
    *os << sound.name;
}

class SoundNetwork : public testing::TestWithParam<SoundCase> {};

/// What a device accepts is never a fault, whatever else the file holds.
TEST_P(SoundNetwork, EveryFileRightAndNoFault) {
    const SoundCase& sound = GetParam();
    NetworkTexts texts = ExampleNetwork();
    texts[sound.file] = Changed(texts[sound.file], sound.changes, sound.sign);
    const CheckedNetwork network = NetworkChecked(texts);
    for (const NetworkNode& node : network.nodes) {
        // The profile must survive the change as well: brake-node20.dcf stays "cia304" even with
        // an object 6100sub1 added.
        EXPECT_EQ(node.profile->name, node.file == "sensor-node1.dcf" ? "kvx" : "cia304");
        for (const DcfSignatureCheck& check : node.checks) {
            // SignatureRight decides here, not a comparison with the verdict Ok as in the test of
            // the unchanged network. The verdict and its message only explain a failure.
            EXPECT_TRUE(SignatureRight(check))
                << node.file << " " << check.name << " " << VerdictName(check.verdict) << ": "
                << check.message;
        }
    }
    // Notes are allowed; only a finding that counts as a fault fails the test.
    for (const NetworkFinding& finding : network.findings) {
        EXPECT_FALSE(finding.Fault()) << finding.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    WhatDevicesAccept, SoundNetwork,
    testing::Values(
        // CiA 401's "read input 16-bit" is 6100h too: no evidence of the sensor.
        SoundCase{"InputObjectOfAnIoDevice",
                  "brake-node20.dcf",
                  {{"[1014]", "[6100sub1]\nParameterName=Read input 16-bit\nDataType=0x0006\n"
                              "AccessType=ro\nDefaultValue=0\nParameterValue=0\n\n[1014]"}},
                  true},
        // SRDO 2 of the door interlock is not used: its stale signature is nobody's concern.
        SoundCase{"StaleSignatureOfAnSrdoNotUsed",
                  "door-node33.dcf",
                  {{Value("13FFsub2", "0x0BD0"), Value("13FFsub2", "0x1BD0")}},
                  false}),
    [](const testing::TestParamInfo<SoundCase>& info) { return info.param.name; });

// Three grades of evidence: the sensor's file as it is gives Identity, the same file with another
// ProductNumber falls back to Objects, and a file of another device gives AnyDevice. The changed
// text is not signed again, since only the evidence is looked at.
TEST(DcfNetwork, ProfileEvidence_IdentityObjectsOrAnyDevice) {
    const NetworkTexts texts = ExampleNetwork();
    const std::string sensor = texts.at("sensor-node1.dcf");
    const auto evidence = [](const std::string& text) {
        return FittingProfile(DcfDocument(text, NetworkInterest())).evidence;
    };
    EXPECT_EQ(evidence(sensor), ProfileEvidence::Identity);
    EXPECT_EQ(
        evidence(Changed(sensor, {{"ProductNumber=0x00000406", "ProductNumber=0x407"}}, false)),
        ProfileEvidence::Objects);
    EXPECT_EQ(evidence(texts.at("brake-node20.dcf")), ProfileEvidence::AnyDevice);
}

// Three or more numbers in a row become a range, so 1 to 9 gives "1-9", but the pair 14 and 15
// stays "14 15". Number 13 has the other direction: it must neither join 12 to 14 in the transmit
// text nor be missing from the receive text. A node without SRDOs gives "-".
TEST(DcfNetwork, SrdoNumbersText_RunsAsRanges) {
    NetworkNode node;
    for (const int number : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14, 15}) {
        node.srdos.emplace_back().number = number;
        node.srdos.back().direction = Srdo::kTransmit;
    }
    node.srdos.emplace_back().number = 13;
    node.srdos.back().direction = Srdo::kReceive;
    EXPECT_EQ(SrdoNumbersText(node, Srdo::kTransmit), "1-9 12 14 15");
    EXPECT_EQ(SrdoNumbersText(node, Srdo::kReceive), "13");
    EXPECT_EQ(SrdoNumbersText(NetworkNode{}, Srdo::kReceive), "-");
}

// The description holds an object with a DefaultValue, but no ParameterValue and no NodeID, and
// must not count as the configuration of a node. An example file of the network is the
// counterpart.
TEST(DcfNetwork, DeviceDescription_ConfiguresNoNode) {
    const std::string eds = "[FileInfo]\nFileName=brake.eds\n\n[DeviceInfo]\nVendorName=Example\n\n"
                            "[1301sub5]\nDataType=0x0007\nAccessType=rw\nDefaultValue=0x141\n";
    EXPECT_FALSE(ConfiguresNode(DcfDocument(eds, NetworkInterest())));
    EXPECT_TRUE(
        ConfiguresNode(DcfDocument(ExampleNetwork().at("brake-node20.dcf"), NetworkInterest())));
}

} // namespace
