// kvx-crc-cli plan and concise on the example files: the writes that configure a device, and the
// concise DCF a master downloads.

#include "CliRun.h"
#include "common/Sha256.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>

namespace fs = std::filesystem;

namespace {

const std::string kBrake = KVX_TEST_DATA_DIR "/network/brake-node20.dcf";

/// The lines of the text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class PlanTest : public testing::Test {
protected:
    PlanTest() {
        std::random_device random;
        folder = fs::temp_directory_path() / ("kvx-plan-cli-" + std::to_string(random()));
        fs::create_directory(folder);
    }
    ~PlanTest() override { fs::remove_all(folder); }

    fs::path folder;
};

/// The plan of another device's file, by its own profile: each write with its size, value and
/// why, from switching the SRDO off to 13FEh last.
TEST(Plan, AnotherDevicesFile_WritesInTheOrderItAccepts) {
    const CliRun run = RunCli({"plan", kBrake});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 15u) << run.out;
    EXPECT_EQ(lines[0], kBrake + ": profile cia304 (any-device)");
    EXPECT_EQ(lines[2], "  1  1301sub1  u8   0x0         SRDO 1 off while its objects are written");
    EXPECT_EQ(lines[4], "  3  1381sub1  u32  0x60000120  SRDO 1's mapping entry 1");
    EXPECT_EQ(lines[12], " 11  13FFsub1  u16  0xDBC7      SRDO 1's signature, over what was just "
                         "written");
    EXPECT_EQ(lines[13].substr(0, 30), " 12  13FEsub0  u8   0xA5      ");
}

/// --json: one object with every write, by number as well as by name.
TEST(Plan, Json_EveryWriteWithItsStep) {
    const CliRun run = RunCli({"plan", KVX_TEST_DATA_DIR "/kvx-node5.dcf", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json plan = nlohmann::json::parse(run.out);
    EXPECT_EQ(plan["profile"], "kvx");
    EXPECT_EQ(plan["profileChosenBy"], "identity");
    EXPECT_EQ(plan["nodeId"], 5);
    ASSERT_EQ(plan["writes"].size(), 24u);
    EXPECT_EQ(plan["writes"][3]["entry"], "1301sub5");
    EXPECT_EQ(plan["writes"][3]["value"], 0x105);
    EXPECT_EQ(plan["writes"][3]["size"], 4);
    EXPECT_EQ(plan["writes"][23]["step"], "configuration-valid");
}

/// A name that is no UTF-8 (a POSIX name holds any bytes) is written with U+FFFD, as check
/// writes it, and the plan follows with its keys in alphabetical order.
TEST_F(PlanTest, Json_NameNotUtf8Replaced) {
    if (fs::path::preferred_separator != '/') {
        GTEST_SKIP() << "a Windows name is always text";
    }
    const fs::path file = folder / "axis\xFF.dcf";
    fs::copy_file(KVX_TEST_DATA_DIR "/kvx-node5.dcf", file);
    const CliRun run = RunCli({"plan", file.string(), "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with(
        R"({"file":")" + folder.string() + "/axis\xEF\xBF\xBD.dcf" +
        R"(","nodeId":5,"profile":"kvx","profileChosenBy":"identity","writes":[)"
        R"({"entry":"1301sub1","index":4865,"size":1,"step":"srdo-off","sub":1,"value":0,)"))
        << run.out;
}

/// A file that does not check right, by its own profile or the one given, gets no plan: the
/// reason on stderr, exit 1.
TEST_F(PlanTest, NotRight_NoPlanAndWhy) {
    std::string text = ReadText(KVX_TEST_DATA_DIR "/kvx-node5.dcf");
    text.replace(text.find("ParameterValue=0x102"), 20, "ParameterValue=0x104");
    WriteText(folder / "axis2.dcf", text);
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"plan", (folder / "axis2.dcf").string()},
         "no plan, as not every signature is right: SRDO 1 mismatch (stored 0x4A1E, computed "
         "0x9C75)"},
        {{"plan", kBrake, "--profile", "kvx"}, "no plan, as not every signature is right: SRDO 1"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, 1) << c.says;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

/// Every example file: its concise DCF, written and read back, configures it in an order the
/// device accepts; another file's concise DCF does not configure it.
TEST_F(PlanTest, Concise_RoundTripOnTheExampleNetwork) {
    for (const fs::directory_entry& entry : fs::directory_iterator(KVX_TEST_DATA_DIR "/network")) {
        if (entry.path().extension() != ".dcf") {
            continue;
        }
        const std::string file = entry.path().string();
        const std::string concise = (folder / entry.path().stem()).string() + ".bin";
        const CliRun written = RunCli({"concise", file, "-o", concise});
        ASSERT_EQ(written.status, 0) << file << ": " << written.err;
        EXPECT_NE(written.out.find("SHA-256 " + Sha256Hex(ReadText(concise))), std::string::npos);
        const CliRun checked = RunCli({"concise", "--check", concise, file});
        EXPECT_EQ(checked.status, 0) << checked.out;
        EXPECT_NE(checked.out.find("13FEsub0  u8   0xA5\nthe writes configure the file's"),
                  std::string::npos)
            << checked.out;
    }
    const CliRun other = RunCli({"concise", "--check", (folder / "brake-node20.bin").string(),
                                 KVX_TEST_DATA_DIR "/network/io-node7.dcf"});
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.out.find("differs: 13FFsub1 ends with 0xDBC7"), std::string::npos) << other.out;
}

/// A concise DCF that writes the right values in index order, as master tools download a file:
/// the mapping is refused while the SRDO is in use.
TEST_F(PlanTest, ConciseCheck_IndexOrderRefused) {
    const fs::path concise = folder / "brake.bin";
    ASSERT_EQ(RunCli({"concise", kBrake, "-o", concise.string()}).status, 0);
    // The plan's writes, each entry's last value, sorted by entry: 1301sub1..6, 1381sub0..2, 13FF.
    std::string bytes = ReadText(concise);
    std::vector<std::string> entries;
    for (std::size_t at = 4; at < bytes.size();) {
        const std::size_t size = static_cast<unsigned char>(bytes[at + 3]);
        entries.push_back(bytes.substr(at, 7 + size));
        at += 7 + size;
    }
    // SRDO 1 off and its count 0 (writes 1 and 2) go; the rest stays in plan order but sorted.
    std::vector<std::string> ordered(entries.begin() + 2, entries.end() - 1);
    std::ranges::stable_sort(ordered, [](const std::string& a, const std::string& b) {
        return a.substr(0, 3) < b.substr(0, 3);
    });
    std::string indexOrder(bytes.substr(0, 4));
    indexOrder[0] = static_cast<char>(ordered.size() + 1);
    for (const std::string& entry : ordered) {
        indexOrder += entry;
    }
    indexOrder += entries.back();
    WriteText(concise, indexOrder);
    const CliRun checked = RunCli({"concise", "--check", concise.string(), kBrake});
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(
        checked.out.find("refused: write 6, 1381sub0 is refused: the SRDO's direction is not 0"),
        std::string::npos)
        << checked.out;
}

/// A malformed concise DCF is refused with where it breaks; a file without a plan gets no
/// concise DCF and nothing is written.
TEST_F(PlanTest, ConciseFaults_SaidWithTheirOffset) {
    const fs::path concise = folder / "node.bin";
    WriteText(concise, std::string("\x02\x00\x00\x00\x01\x13\x01\x01\x00\x00\x00", 11));
    const CliRun malformed = RunCli({"concise", "--check", concise.string(), kBrake});
    EXPECT_EQ(malformed.status, 2);
    EXPECT_NE(malformed.err.find("node.bin is no concise DCF: at byte 0: the count of entries, 2"),
              std::string::npos)
        << malformed.err;

    std::string text = ReadText(KVX_TEST_DATA_DIR "/kvx-node5.dcf");
    text.replace(text.find("ParameterValue=0x102"), 20, "ParameterValue=0x104");
    WriteText(folder / "axis2.dcf", text);
    const CliRun refused =
        RunCli({"concise", (folder / "axis2.dcf").string(), "-o", (folder / "a.bin").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("no plan"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "a.bin"));

    // Never over the configuration file it reads.
    const fs::path brake = folder / "brake.dcf";
    fs::copy_file(kBrake, brake);
    const CliRun itself =
        RunCli({"concise", brake.string(), "-o", (folder / "." / "brake.dcf").string()});
    EXPECT_EQ(itself.status, 2);
    EXPECT_NE(itself.err.find("is the configuration file itself"), std::string::npos);
    EXPECT_EQ(ReadText(brake), ReadText(kBrake));
}

/// --all: the file's other values go first, each PDO made not valid before its COB-ID is written
/// as the file gives it; the concise DCF still configures the file's safety part.
TEST_F(PlanTest, ConciseAll_OtherValuesFirstThenThePlan) {
    const fs::path concise = folder / "brake.bin";
    const CliRun written = RunCli({"concise", kBrake, "-o", concise.string(), "--all"});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_NE(written.out.find(": 17 writes (5 of other values) for"), std::string::npos)
        << written.out;
    const CliRun checked = RunCli({"concise", "--check", concise.string(), kBrake});
    EXPECT_EQ(checked.status, 0) << checked.out;
    const std::vector<std::string> lines = Lines(checked.out);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[1], "  1  1014sub0  u32  0x94");
    EXPECT_EQ(lines[2], "  2  1400sub1  u32  0x80000214");
    EXPECT_EQ(lines[6], "  6  1301sub1  u8   0x0");
}

/// A network that is right: a concise DCF per node, and the master's entries that name them.
TEST_F(PlanTest, NetworkConcise_AFilePerNodeAndTheMastersEntries) {
    const CliRun run =
        RunCli({"network", KVX_TEST_DATA_DIR "/network", "--concise", (folder / "out").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("[1F22sub14]\nParameterName=Concise DCF of node 20\nObjectType=0x7\n"
                           "DataType=0x000F\nAccessType=rw\nDownloadFile=brake-node20.bin\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "out"), fs::directory_iterator()), 6);
    EXPECT_EQ(RunCli({"concise", "--check", (folder / "out" / "plc-node12.bin").string(),
                      KVX_TEST_DATA_DIR "/network/plc-node12.dcf"})
                  .status,
              0);
}

} // namespace
