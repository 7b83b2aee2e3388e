/*
 * Runs the command line in the test's own process and compares exit status, standard output and
 * standard error with expected texts. Argument cases go through RunCli, which returns both outputs
 * as strings; the stream cases call RunCommandLine directly, because they must pass in a stream
 * that fails. Both tables are parameterised suites whose rows carry the expected answer, so a new
 * case is a new row. The later tests look into longer answers: the JSON object, and the help and
 * manual page, which are held against SignatureLayouts and kOptions, so an entry added there must
 * also appear in the text.
 */
#include "cli/CommandLine.h"

#include "CliRun.h"
#include "FailingStreams.h"
#include "cli/CommandLineOptions.h"
#include "signature/AcceptedValuesText.h"
#include "signature/SignatureLayouts.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <sstream>
#include <vector>

namespace {

struct CliCase {
    const char* name;
    std::vector<std::string> args;
    // Status 0 stands for an answer and 2 for refused arguments in the table below; a refused row
    // also expects an empty standard output.
    int status;
    std::string out;
    // A part of standard error, not the whole of it. Empty is stricter: the run must then have
    // written nothing to standard error at all.
    std::string errContains;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CliCase.
// Without it a failing case is printed as raw bytes.
void PrintTo(const CliCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandLineCases : public testing::TestWithParam<CliCase> {};

TEST_P(CommandLineCases, StatusOutputAndMessage) {
    const CliCase& c = GetParam();
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    // An empty text is found in every string, so a plain search would pass whatever the run had
    // written. That is why the empty case gets its own exact comparison.
    if (c.errContains.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_NE(run.err.find(c.errContains), std::string::npos) << run.err;
    }
}

// The numbers sit on the edges of 32 bits. Lenient -1 wraps to 4294967295; strict -4294967295
// would wrap to 1 and -4294967296 to 0, so both must be refused before they are narrowed.
// 0x80000101 is 2147483905, above the signed maximum of 2147483647, so cob-id1 refuses it. The
// padded values are 70 characters long: cut after 69, 67 zeros and "026" would read as 2. The
// lambda makes the row's name part of the test's name, so names must be unique and hold letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineCases,
    testing::Values(
        CliCase{"Srdo1", {"srdo1"}, 0, "0x0201 513\n", ""},
        CliCase{"Srdo2", {"srdo2"}, 0, "0xB5BA 46522\n", ""},
        CliCase{"Position", {"position"}, 0, "0x6B97 27543\n", ""},
        CliCase{"Speed", {"speed"}, 0, "0x6F30 28464\n", ""},
        CliCase{
            "AcceptedField", {"srdo1", "cob-id1=0x17F", "cob-id2=384"}, 0, "0xFE67 65127\n", ""},
        CliCase{"RecordLine",
                {"--record", "position", "preset=0x12345678"},
                0,
                "0xBB6D 47981\n01 01 00 00 01 01 78 56 34 12\n",
                ""},
        CliCase{"OptionAfterTab",
                {"position", "preset=0x12345678", "--record"},
                0,
                "0xBB6D 47981\n01 01 00 00 01 01 78 56 34 12\n",
                ""},
        CliCase{"LenientNegativePresetWrapsAround",
                {"--lenient", "position", "preset=-1"},
                0,
                "0xF258 62040\n",
                ""},
        CliCase{"StrictNegativePreset",
                {"position", "preset=-1"},
                2,
                "",
                "preset: \"-1\" is out of the field's 32-bit range; accepted values: any value "
                "from 0 to 4294967295"},
        CliCase{"StrictPresetThatWouldWrapToOne",
                {"position", "preset=-4294967295"},
                2,
                "",
                "out of the field's 32-bit range"},
        // The window reads 69 characters: 2 here, which speed-source accepts, and 2 again for
        // refresh-time, which it resets.
        CliCase{"StrictZeroPaddedPast69Characters",
                {"speed", "speed-source=" + std::string(67, '0') + "026"},
                2,
                "",
                "speed-source: \"" + std::string(67, '0') + "026\" is not accepted"},
        CliCase{"StrictZeroPaddedNumberIsItsValue",
                {"srdo1", "refresh-time=" + std::string(67, '0') + "026"},
                0,
                "0xB469 46185\n",
                ""},
        CliCase{"StrictJunkPast69Characters",
                {"srdo1", "refresh-time=" + std::string(67, '0') + "25junk"},
                2,
                "",
                "is not a whole number"},
        CliCase{"LenientReset",
                {"--lenient", "srdo1", "cob-id1=0x100"},
                0,
                "0x0201 513\n",
                "kvx-crc-cli: srdo1 cob-id1: \"0x100\" is not accepted, reset to 0x101\n"},
        CliCase{"LenientGarbagePreset",
                {"--lenient", "position", "preset=abc"},
                0,
                "0x6B97 27543\n",
                ""},
        CliCase{
            "StrictRejected",
            {"srdo1", "cob-id1=0x100"},
            2,
            "",
            "kvx-crc-cli: srdo1 cob-id1: \"0x100\" is not accepted; accepted values: odd values "
            "from 257 (0x101) to 383 (0x17F)\n"},
        CliCase{"StrictNotANumber",
                {"srdo1", "refresh-time=12 34"},
                2,
                "",
                "refresh-time: \"12 34\" is not a whole number"},
        CliCase{
            "StrictEmpty", {"srdo1", "direction="}, 2, "", "direction: \"\" is not a whole number"},
        CliCase{"StrictLeadingBlank", {"speed", "preset= 5"}, 2, "", "is not a whole number"},
        CliCase{"StrictUpperCaseX", {"speed", "preset=0X10"}, 2, "", "is not a whole number"},
        CliCase{"StrictSignedOverflow",
                {"srdo1", "cob-id1=0x80000101"},
                2,
                "",
                "out of the field's 32-bit range"},
        CliCase{"StrictUnsignedOverflow",
                {"position", "preset=-4294967296"},
                2,
                "",
                "out of the field's 32-bit range"},
        CliCase{"StrictAcceptedValuesNamed",
                {"speed", "integration-time=150"},
                2,
                "",
                "accepted values: 100 (0x64) or 200 (0xC8)"},
        CliCase{"UnknownTab", {"srdo3"}, 2, "", "unknown tab \"srdo3\"\nusage:"},
        CliCase{"NoTab", {}, 2, "", "no TAB given"},
        CliCase{"UnknownField",
                {"position", "divisor=1"},
                2,
                "",
                "unknown field \"divisor\" for position"},
        CliCase{"FieldWithoutEquals",
                {"srdo1", "cob-id1", "0x105"},
                2,
                "",
                "field \"cob-id1\" has no value: write cob-id1=VALUE, without blanks"},
        CliCase{"FieldAsTheWindowShowsIt",
                {"srdo1", "COB-ID1=0x17F", "Cob-Id2=384"},
                0,
                "0xFE67 65127\n",
                ""},
        CliCase{"NodeIdWithLeadingZero",
                {"check", "axis.dcf", "--node-id", "010"},
                2,
                "",
                "--node-id \"010\" is ambiguous: decimal, or octal as in a file?"},
        CliCase{
            "FieldTwice", {"position", "preset=1", "preset=2"}, 2, "", "field preset given twice"},
        CliCase{"UnknownOption", {"--fast", "srdo1"}, 2, "", "unknown option \"--fast\""},
        CliCase{"UnknownShortOption", {"srdo1", "-x"}, 2, "", "unknown option \"-x\""},
        CliCase{"ValueForASwitch", {"--json=yes", "srdo1"}, 2, "", "unknown option \"--json=yes\""},
        CliCase{"EndOfOptions", {"--", "--json"}, 2, "", "unknown tab \"--json\""},
        CliCase{"VersionAfterACommand",
                {"check", "axis.dcf", "--version"},
                0,
                "kvx-crc-cli 1.0.0\n",
                ""},
        CliCase{"JsonWithRecord", {"--json", "--record", "srdo1"}, 2, "", "drop --record"},
        CliCase{"BatchWithTab", {"--batch", "srdo1"}, 2, "", "--batch takes"},
        CliCase{"Version", {"--version"}, 0, "kvx-crc-cli 1.0.0\n", ""}),
    [](const auto& info) { return info.param.name; });

struct StreamCase {
    const char* name;
    std::vector<std::string> args;
    // Picks the failing output for the run; with false the output goes to an ordinary string
    // stream. The rows below let one side fail at a time, so the message can be tied to that side.
    bool outputFails;
    bool inputFails;
    // The whole of standard error, unlike errContains in CliCase: a second line about the same
    // failure would break the comparison.
    const char* err;
};

void PrintTo(const StreamCase& c, std::ostream* os) {
    *os << c.name;
}

class StreamFailures : public testing::TestWithParam<StreamCase> {};

// The expected status is taken from kExitStreamFailed, and a stream failure takes precedence over
// the success that the same arguments would otherwise end with.
TEST_P(StreamFailures, EndWithStatus3AndOneLine) {
    const StreamCase& c = GetParam();
    // One complete batch request, so that the BatchOutput row has something to answer and its
    // failure comes from writing, not from a lack of input.
    std::istringstream requests("{\"tab\":\"srdo1\"}\n");
    FailingInput unreadable;
    // The cast gives both branches of the conditional one type, the base streambuf pointer. The
    // stream does not own its buffer, so the buffers are declared before it and outlive it.
    std::istream in(c.inputFails ? static_cast<std::streambuf*>(&unreadable) : requests.rdbuf());
    std::ostringstream written;
    FailingOutput full;
    std::ostream out(c.outputFails ? static_cast<std::streambuf*>(&full) : written.rdbuf());
    std::ostringstream err;
    EXPECT_EQ(RunCommandLine(c.args, in, out, err), kExitStreamFailed);
    EXPECT_EQ(err.str(), c.err);
}

// Shared by the table and by the signing test below, so that a failed output reads the same in
// each mode.
constexpr const char* kCannotWrite = "kvx-crc-cli: cannot write standard output\n";

INSTANTIATE_TEST_SUITE_P(
    Modes, StreamFailures,
    testing::Values(
        StreamCase{"Single", {"srdo1"}, true, false, kCannotWrite},
        StreamCase{"Record", {"--record", "srdo1"}, true, false, kCannotWrite},
        StreamCase{"Json", {"--json", "srdo1"}, true, false, kCannotWrite},
        StreamCase{"Help", {"--help"}, true, false, kCannotWrite},
        StreamCase{"Version", {"--version"}, true, false, kCannotWrite},
        StreamCase{"BatchOutput", {"--batch"}, true, false, kCannotWrite},
        StreamCase{
            "BatchInput", {"--batch"}, false, true, "kvx-crc-cli: cannot read standard input\n"}),
    [](const auto& info) { return info.param.name; });

/// A signed file into a standard output that fails lists no changes: none reached it.
TEST(CommandLine, SignIntoFailingStandardOutput_OnlyTheStreamSaysSo) {
    // A random number in the name keeps test processes that run at the same time from writing to
    // each other's file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("kvx-sign-stdout-" + std::to_string(std::random_device()()) + ".dcf");
    std::string text = ReadText(KVX_TEST_DATA_DIR "/kvx-node5.dcf");
    // Makes the stored signature stale, so that signing has a change it could list. The carriage
    // return in the pattern pins the end of the value, so a longer one such as 0x1020 cannot
    // match; 21 is the pattern's length: 15 for "ParameterValue=", 5 for the number and 1 for the
    // return. If the sample file lost that line, find would give npos and replace would throw.
    text.replace(text.find("ParameterValue=0x102\r"), 21, "ParameterValue=0x104\r");
    WriteText(file, text);
    std::istringstream in;
    FailingOutput full;
    std::ostream out(&full);
    std::ostringstream err;
    // The output name "-" sends the signed file to standard output, here the stream that fails.
    const std::vector<std::string> args{"sign", file.string(), "-o", "-"};
    EXPECT_EQ(RunCommandLine(args, in, out, err), kExitStreamFailed);
    // Compared as a whole, so a list of changes before or after the message would be caught.
    EXPECT_EQ(err.str(), kCannotWrite);
    // Reached after a failed EXPECT too, since EXPECT, unlike ASSERT, does not leave the test.
    std::filesystem::remove(file);
}

// Lenient mode keeps what was typed and what was used apart. The field cob-id1 shows the text
// 0x100, its value 256 and the reset to 0x101, while the record holds the reset value as 01 01 00
// 00, lowest byte first, and the signature is that of the defaults, 0x0201. A field that was given
// keeps its spelling, so direction reads "0x01".
TEST(CommandLine, JsonObjectHoldsEveryFieldInRecordOrder) {
    const CliRun run = RunCli({"--json", "--lenient", "srdo1", "cob-id1=0x100", "direction=0x01"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              R"({"tab":"srdo1","hex":"0x0201","signature":513,)"
              R"("record":"01 19 00 14 01 01 00 00 02 01 00 00 02 01 20 01 28 61 02 20 01 29 61",)"
              R"("fields":[{"name":"direction","text":"0x01","value":1,"accepted":true},)"
              R"({"name":"refresh-time","text":"0x19","value":25,"accepted":true},)"
              R"({"name":"srvt","text":"0x14","value":20,"accepted":true},)"
              R"({"name":"cob-id1","text":"0x100","value":256,"accepted":false,"reset":"0x101"},)"
              R"({"name":"cob-id2","text":"0x102","value":258,"accepted":true}]})"
              "\n");
}

TEST(CommandLine, JsonEscapesTextsAndShowsUnsignedPreset) {
    // The preset is -1 followed by a quote and a backslash. Lenient reading stops at the quote, so
    // the value is -1 wrapped to 4294967295, while the text keeps both characters and must come
    // out escaped. The direction is two bytes of UTF-8 without a digit, which reads as 0 and is
    // passed through unescaped.
    const CliRun run =
        RunCli({"--json", "--lenient", "position", "preset=-1\"\\", "direction=\xC3\xA4"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(R"("text":"-1\"\\","value":4294967295,"accepted":true)"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\"text\":\"\xC3\xA4\",\"value\":0,\"accepted\":true"),
              std::string::npos)
        << run.out;
}

/// Every tab, and under it every field with the values it accepts, as the field table has them.
TEST(CommandLine, ShortHelpIsHelp) {
    const CliRun help = RunCli({"-h"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, RunCli({"--help"}).out);
}

// Each search starts where the one before it ended up: the field is looked for after its tab's
// heading and the values after the field's name. Without that, a name that two tabs share, such as
// preset in position and speed, would be found under the first of them both times.
TEST(CommandLine, HelpNamesEveryTabFieldAndAcceptedValues) {
    const CliRun run = RunCli({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const SignatureLayout& layout : SignatureLayouts) {
        const std::size_t tab = run.out.find("  " + std::string(layout.name) + " (object ");
        // ASSERT, because the position is the start of the next searches; from npos each of them
        // would fail too and hide the real cause.
        ASSERT_NE(tab, std::string::npos) << layout.name;
        for (const FieldRule& rule : layout.fields) {
            const std::size_t line = run.out.find("    " + std::string(rule.name) + " ", tab);
            ASSERT_NE(line, std::string::npos) << layout.name << " " << rule.name;
            // The expected words come from the same function that describes accepted values
            // elsewhere, so this checks that the help shows them, not how they are worded.
            EXPECT_NE(run.out.find(DescribeAcceptedValues(rule), line), std::string::npos)
                << rule.name;
        }
    }
    for (const char* command : {"check FILE", "sign FILE", "plan FILE", "network FILE"}) {
        EXPECT_NE(run.out.find(command), std::string::npos) << command;
    }
}

/// The help and the manual page both list every option the parser knows, with its text.
TEST(CommandLine, HelpAndManualListEveryOption) {
    const std::string help = RunCli({"--help"}).out;
    std::ifstream file(KVX_MANUAL_PAGE);
    ASSERT_TRUE(file) << KVX_MANUAL_PAGE;
    const std::string manual{std::istreambuf_iterator<char>(file), {}};
    // If the heading is missing this is npos, and a search from npos finds nothing, so each option
    // below is then reported.
    const std::size_t options = manual.find(".SH OPTIONS\n");
    // groff needs a literal minus sign written as a backslash and a hyphen, so --json stands in
    // the page as \-\-json.
    const auto escaped = [](std::string_view text) {
        std::string groff;
        for (const char c : text) {
            groff += c == '-' ? std::string("\\-") : std::string(1, c);
        }
        return groff;
    };
    for (const OptionDescription& option : kOptions) {
        // The value carries its own leading blank, and the two blanks searched after it end the
        // entry, so an option whose name merely begins with this spelling does not count.
        const std::string value = option.value.empty() ? "" : " " + std::string(option.value);
        EXPECT_NE(help.find(" " + std::string(option.spelling) + value + "  "), std::string::npos)
            << option.spelling;
        // With a value the page has it as a quoted macro argument, blank included: a value text N
        // gives " N" in quotes after the escaped spelling. Without one the line ends after the
        // spelling.
        const std::string heading =
            escaped(option.spelling) + (value.empty() ? "\n" : " \"" + value + "\"\n");
        // The help text must follow its heading directly and end with a full stop, which the page
        // adds to the text in kOptions. A changed text in the table therefore needs the same
        // change in the page.
        EXPECT_NE(manual.find(heading + escaped(option.help) + ".\n", options), std::string::npos)
            << option.spelling;
    }
}

} // namespace
