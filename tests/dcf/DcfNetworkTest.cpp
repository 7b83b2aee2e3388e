// The example network of tests/data/network checked as a whole: clean as it is, and broken one
// rule at a time in a copy whose changed file is signed again, so that only the network is wrong.

#include "dcf/DcfNetwork.h"

#include "dcf/DcfSigning.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kFiles[] = {"brake-node20.dcf", "door-node33.dcf", "drive-node10.dcf",
                                  "io-node7.dcf",     "plc-node12.dcf",  "sensor-node1.dcf"};

using NetworkTexts = std::map<std::string, std::string>;

NetworkTexts ExampleNetwork() {
    NetworkTexts texts;
    for (const char* name : kFiles) {
        std::ifstream in(std::string(KVX_TEST_DATA_DIR "/network/") + name, std::ios::binary);
        texts[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return texts;
}

/// The text with each "from" replaced by its "to", signed again where its values allow.
std::string Changed(std::string text,
                    const std::vector<std::pair<std::string, std::string>>& changes) {
    for (const auto& [from, to] : changes) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) {
            text.replace(at, from.size(), to);
        }
    }
    const DcfDocument document(text, NetworkInterest());
    DcfSigning signing = SignDcf(document, std::nullopt, kEnglish, FittingProfile(document));
    return signing.outcome == DcfSigning::Outcome::Signed ? signing.text.Joined() : text;
}

struct CheckedNetwork {
    std::vector<NetworkNode> nodes;
    std::vector<NetworkFinding> findings;
};

CheckedNetwork Checked(const NetworkTexts& texts) {
    CheckedNetwork network;
    for (const auto& [name, text] : texts) {
        const DcfDocument document(text, NetworkInterest());
        network.nodes.push_back(
            ReadNetworkNode(name, document, FittingProfile(document), std::nullopt));
    }
    network.findings = CheckNetwork(network.nodes);
    return network;
}

TEST(DcfNetwork, ExampleNetwork_EveryFileRightAndNoFinding) {
    const CheckedNetwork network = Checked(ExampleNetwork());
    ASSERT_EQ(network.nodes.size(), 6U);
    for (const NetworkNode& node : network.nodes) {
        EXPECT_EQ(node.profile->name, node.file == "sensor-node1.dcf" ? "kvx" : "cia304");
        EXPECT_TRUE(node.nodeId) << node.file;
        for (const DcfSignatureCheck& check : node.checks) {
            EXPECT_EQ(check.verdict, DcfVerdict::Ok) << node.file << " " << check.name;
        }
    }
    for (const NetworkFinding& finding : network.findings) {
        ADD_FAILURE() << finding.text;
    }
}

struct BrokenCase {
    const char* name;
    const char* file;
    std::vector<std::pair<std::string, std::string>> changes;
    NetworkRule rule;
    /// The files the findings must name.
    std::vector<std::string> named;
};

void PrintTo(const BrokenCase& broken, std::ostream* os) {
    *os << broken.name;
}

/// An entry's section as the example network writes it: an SRDO's by the data type of its
/// sub-index, every other one UNSIGNED32.
std::string Value(const std::string& section, const std::string& value) {
    const char last = section.back();
    const bool srdo = section.starts_with("13");
    const std::string type = !srdo                        ? "0x0007"
                             : last == '2'                ? "0x0006"
                             : last == '1' || last == '3' ? "0x0005"
                                                          : "0x0007";
    return "[" + section + "]\nDataType=" + type + "\nAccessType=rw\nParameterValue=" + value +
           "\n";
}

class BrokenNetwork : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenNetwork, FoundWithTheFilesNamed) {
    const BrokenCase& broken = GetParam();
    NetworkTexts texts = ExampleNetwork();
    texts[broken.file] = Changed(texts[broken.file], broken.changes);
    const CheckedNetwork network = Checked(texts);
    std::string said;
    bool found = false;
    for (const NetworkFinding& finding : network.findings) {
        said += finding.text + "\n";
        found = found || (finding.rule == broken.rule && finding.Fault());
    }
    EXPECT_TRUE(found) << said;
    for (const std::string& file : broken.named) {
        EXPECT_NE(said.find(file), std::string::npos) << file << " not named in\n" << said;
    }
}

INSTANTIATE_TEST_SUITE_P(
    OneRuleEach, BrokenNetwork,
    testing::Values(BrokenCase{"NodeIdTwice",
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
                    BrokenCase{"OtherMappedLength",
                               "io-node7.dcf",
                               {{"0x62000120", "0x62000110"}, {"0x62010120", "0x62010110"}},
                               NetworkRule::Consumer,
                               {"io-node7.dcf", "sensor-node1.dcf"}},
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
                    BrokenCase{
                        "EmergencyOnAnSrdosCobId",
                        "door-node33.dcf",
                        {{"[1014]\nDataType=0x0007\nAccessType=rw\nParameterValue=$NODEID+0x80",
                          "[1014]\nDataType=0x0007\nAccessType=rw\nParameterValue=0x151"}},
                        NetworkRule::Collision,
                        {"door-node33.dcf", "plc-node12.dcf"}}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

} // namespace
