// kvx-crc-cli plan and concise on the example files: the writes that configure a device, and the
// concise DCF a master downloads.

#include "CliRun.h"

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
         "no plan, as not every signature is right: srdo1 mismatch (stored 0x4A1E, computed "
         "0x9C75)"},
        {{"plan", kBrake, "--profile", "kvx"}, "no plan, as not every signature is right: srdo1"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, 1) << c.says;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

} // namespace
