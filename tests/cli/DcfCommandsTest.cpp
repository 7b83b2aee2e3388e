// kvx-crc-cli check and sign on real files in a folder of the test's own.

#include "CliRun.h"
#include "cli/CommandLine.h"
#include "common/Sha256.h"
#include "support/SrdoReference.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Changes the first match only and takes the text by value, so the caller's copy stays as it was.
// A pattern that is not there fails the test but returns the text unchanged; ASSERT cannot be used
// here, since it needs a function that returns nothing.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Gives each test a fresh folder with one file whose parameters no longer match a stored
// signature. A test that needs a right file writes signedText over it first.
class DcfCommandsTest : public testing::Test {
protected:
    DcfCommandsTest() {
        std::random_device random;
        // The random number keeps tests that run at the same time in separate processes out of
        // each other's folder.
        folder = fs::temp_directory_path() / ("kvx-dcf-cli-" + std::to_string(random()));
        fs::create_directory(folder);
        file = folder / "axis2.dcf";
        signedText = ReadText(KVX_TEST_DATA_DIR "/kvx-node5.dcf");
        // COB-ID2 of SRDO 1 changed after the file was signed.
        WriteText(file, Replaced(signedText, "ParameterValue=0x102", "ParameterValue=0x104"));
    }
    // Runs after a failed ASSERT as well, so the folder goes whatever the test's outcome.
    ~DcfCommandsTest() override { fs::remove_all(folder); }

    fs::path folder;
    // On disk this starts out stale: COB-ID2 is 0x104 while 13FFsub1 still holds the signature for
    // 0x102.
    fs::path file;
    // The sample file's text with matching signatures, kept in memory as the starting point for
    // each test's own variant.
    std::string signedText;
};

// One mismatch is enough for status 1, although the speed line still says ok. The two columns show
// the stored 0x4A1E beside the 0x9C75 that the changed COB-ID2 calls for.
TEST_F(DcfCommandsTest, Check_ListsEachSignatureAndFailsOnAMismatch) {
    const CliRun run = RunCli({"check", file.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("srdo1    13FFsub1  stored 0x4A1E  computed 0x9C75  mismatch"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("speed    61FFsub2  stored 0x5806  computed 0x5806  ok"),
              std::string::npos);

    // The same path with the unchanged text passes, so the failure above came from the one changed
    // value.
    WriteText(file, signedText);
    EXPECT_EQ(RunCli({"check", file.string()}).status, 0);
    // The file is for node 5. With 7 given instead the same bytes no longer pass, which shows that
    // the option overrides the file's own node-ID.
    EXPECT_EQ(RunCli({"check", file.string(), "--node-id", "7"}).status, 1);
}

TEST_F(DcfCommandsTest, CheckJson_OneObjectInTabOrder) {
    const CliRun run = RunCli({"check", "--json", file.string()});
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["file"], file.string());
    // ASSERT, because the elements are read by index below, and reading past the end of a constant
    // JSON array is undefined.
    ASSERT_EQ(json["signatures"].size(), 4u);
    const nlohmann::json& srdo1 = json["signatures"][0];
    EXPECT_EQ(srdo1["name"], "srdo1");
    EXPECT_EQ(srdo1["object"], "13FF");
    // A number here, while the text output writes the sub-index in hexadecimal as part of
    // 13FFsub1.
    EXPECT_EQ(srdo1["sub"], 1);
    EXPECT_EQ(srdo1["stored"], "0x4A1E");
    EXPECT_EQ(srdo1["computed"], "0x9C75");
    EXPECT_EQ(srdo1["status"], "mismatch");
    // The key is present with null rather than left out, so a reader can rely on it: a mismatch
    // has nothing to add to its status.
    EXPECT_TRUE(srdo1["message"].is_null());
    EXPECT_EQ(json["signatures"][3]["name"], "speed");
}

/// The record's facts for a build pipeline: the tool, the file's SHA-256 (that of its bytes, as
/// sha256sum gives it), the device and its node, each parameter's value and 13FE.
TEST_F(DcfCommandsTest, CheckJson_CarriesTheRecordsFacts) {
    const nlohmann::json json =
        nlohmann::json::parse(RunCli({"check", "--json", file.string()}).out);
    EXPECT_EQ(json["tool"], std::string("kvx-crc-cli ") + KVX_VERSION);
    // Hashes the file as it is on disk now, the changed one, not signedText. The hash is over the
    // raw bytes, so the CRLF line ends count.
    EXPECT_EQ(json["sha256"], Sha256Hex(ReadText(file)));
    EXPECT_EQ(json["device"]["VendorName"], "Ombrix GmbH");
    EXPECT_EQ(json["device"]["ProductNumber"], "0x00000406");
    EXPECT_EQ(json["node"]["NodeName"], "KVX axis 2");
    EXPECT_EQ(json["nodeId"], 5);
    // Parameters come in record order, so cob-id1 is the fourth, after direction, refresh-time and
    // srvt.
    const nlohmann::json& cobId1 = json["signatures"][0]["parameters"][3];
    // Parsed objects compare by content, so the order of the keys does not matter here; a missing
    // or an extra key does.
    EXPECT_EQ(cobId1, nlohmann::json::parse(
                          R"({"name":"cob-id1","object":"1301","sub":5,"value":"0x105"})"));
    EXPECT_EQ(json["configurationValid"]["value"], "0xA5");
    EXPECT_EQ(json["configurationValid"]["valid"], true);
}

/// A record is kept and compared as it is printed: one line, keys in the order a reader finds
/// them, numbers as numbers, null where the file gives nothing.
TEST_F(DcfCommandsTest, CheckJson_OneLineInRecordOrder) {
    // Works on the printed text, because parsing into nlohmann::json sorts the keys and would hide
    // the order this test is about.
    const CliRun run = RunCli({"check", "--json", file.string()});
    // Pins the record from its first byte up to the first parameter. The node's entries are
    // strings as the file writes them, such as "NodeID":"5", while nodeId after them is the number
    // the check worked with.
    const std::string start =
        R"({"file":")" + file.string() + R"(","tool":"kvx-crc-cli )" + KVX_VERSION +
        R"(","sha256":")" + Sha256Hex(ReadText(file)) +
        R"(","device":{"VendorName":"Ombrix GmbH","VendorNumber":"0x000004A7",)"
        R"("ProductName":"KVX","ProductNumber":"0x00000406","RevisionNumber":"0x00010000"},)"
        R"("node":{"NodeName":"KVX axis 2","NodeID":"5","Baudrate":"250"},"nodeId":5,)"
        R"("signatures":[{"name":"srdo1","object":"13FF","sub":1,"stored":"0x4A1E",)"
        R"("computed":"0x9C75","status":"mismatch","message":null,"parameters":[)"
        R"({"name":"direction","object":"1301","sub":1,"value":"0x1"},)";
    EXPECT_TRUE(run.out.starts_with(start)) << run.out;
    EXPECT_TRUE(run.out.ends_with(
        R"(]}],"configurationValid":{"object":"13FE","sub":0,"value":"0xA5","valid":true}})"
        "\n"))
        << run.out;
    // Together with the newline that ends the record, a count of one proves that there is none
    // inside it.
    EXPECT_EQ(std::ranges::count(run.out, '\n'), 1);
}

/// A text of the file, and the file's name, in a record.
struct JsonTextCase {
    const char* name;
    // Raw bytes, put into the file and into a file name without any escaping.
    std::string text;
    /// As the record holds it, between its quotes.
    std::string json;
};

// Keeps control characters and broken UTF-8 out of the test log by printing the case's name only.
void PrintTo(const JsonTextCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter through WithParamInterface because DcfCommandsTest already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class CheckJsonTexts : public DcfCommandsTest, public testing::WithParamInterface<JsonTextCase> {};

/// Every control character as "\u00XX", as in the batch's answers; UTF-8 as it is; a byte that is
/// not UTF-8 as U+FFFD, in a value and in a file's name alike.
TEST_P(CheckJsonTexts, EscapedAsInEveryRecord) {
    const JsonTextCase& c = GetParam();
    // The changed value belongs to no signature, but the check's status is not looked at here,
    // only the printed record.
    WriteText(file, Replaced(signedText, "VendorName=Ombrix GmbH", "VendorName=" + c.text));
    const std::string value = RunCli({"check", "--json", file.string()}).out;
    // The closing quote is part of the pattern, so anything left over after the expected text
    // fails.
    EXPECT_NE(value.find(R"("VendorName":")" + c.json + '"'), std::string::npos) << value;
    // A POSIX name holds any byte but the slash and NUL.
    if (fs::path::preferred_separator == '/') {
        // The leading "n" keeps the text from deciding how the name begins. The file is the right
        // one, so the name alone is under test.
        const fs::path named = folder / ("n" + c.text);
        WriteText(named, signedText);
        const std::string name = RunCli({"check", "--json", named.string()}).out;
        EXPECT_TRUE(name.starts_with(R"({"file":")" + folder.string() + "/n" + c.json + '"'))
            << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CheckJsonTexts,
    testing::Values(JsonTextCase{"ControlCharacters", "a\tb\x01\x08\x0C\x1F\x7F",
                                 R"(a\u0009b\u0001\u0008\u000c\u001f)"
                                 "\x7F"},
                    JsonTextCase{"QuoteAndBackslash", R"(q"\n)", R"(q\"\\n)"},
                    JsonTextCase{"Utf8", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80",
                                 "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"},
                    JsonTextCase{"NotUtf8", "x\xFFy\xE2\x82", "x\xEF\xBF\xBDy\xEF\xBF\xBD"}),
    [](const auto& info) { return info.param.name; });

/// Only the signature line changes, the file keeps its permissions, and signing again writes
/// nothing.
TEST_F(DcfCommandsTest, Sign_ChangesTheSignatureLineOnly) {
    // An unusual set of rights, so that a file created anew with default permissions would show.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string before = ReadText(file);
    const CliRun run = RunCli({"sign", file.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // The report names the line that changes, with the old and the new value. Where the line does
    // not exist yet, no number is given, as the profile test for SRDO 17 shows.
    EXPECT_EQ(run.out, file.string() + ": 13FFsub1 (line 375): 0x4A1E -> 0x9C75\n");
    // The expected text is the old one with a single replacement, so a changed line end, order or
    // blank anywhere else would fail.
    EXPECT_EQ(ReadText(file), Replaced(before, "1=0x4A1E", "1=0x9C75"));
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(RunCli({"check", file.string()}).status, 0);

    // Taken after the first signing. An equal time after the second run shows that the file was
    // not replaced by an identical copy, which comparing the contents alone would miss.
    const auto written = fs::last_write_time(file);
    const CliRun again = RunCli({"sign", file.string()});
    EXPECT_EQ(again.out, file.string() + ": the signatures are right; nothing written\n");
    EXPECT_EQ(fs::last_write_time(file), written);
}

/// A file name or a value with control characters, bytes that are no UTF-8 or a backslash: the
/// terminal gets them escaped, so that none can drive it or pass for another text.
TEST_F(DcfCommandsTest, HostileNameAndValue_Escaped) {
    // The name holds an escape sequence that clears a terminal, a bell, a line feed, a byte that
    // is not UTF-8, and a backslash followed by x41. That last part is plain text which could be
    // taken for an escaped byte.
    const fs::path hostile = folder / "a\x1B[2J\x07\n\xFF\\x41.dcf";
    // The literal is split before the 5 because a hexadecimal escape takes as many digits as
    // follow: \x9B5 would be read as one number. C2 9B is the UTF-8 form of the control character
    // U+009B.
    WriteText(hostile, Replaced(signedText, "ParameterValue=0x12345678",
                                "ParameterValue=\xC2\x9B"
                                "5\xFF\\x"));
    const CliRun run = RunCli({"check", hostile.string()});
    EXPECT_EQ(run.status, 1);
    // Joined, since the name and the value may appear on either stream and neither stream may
    // carry a raw byte.
    const std::string shown = run.out + run.err;
    for (const char raw : {'\x1B', '\x07', '\xFF', '\x9B'}) {
        EXPECT_EQ(shown.find(raw), std::string::npos) << shown;
    }
    // The backslash of the name comes out doubled, so its x41 can be told from a byte the tool has
    // escaped.
    EXPECT_NE(shown.find("a\\x1B[2J\\x07\\x0A\\xFF\\\\x41.dcf"), std::string::npos) << shown;
    // Both bytes of U+009B are escaped singly, although together they are well-formed UTF-8. The
    // value is then reported as not being a number.
    EXPECT_NE(shown.find("\"\\xC2\\x9B5\\xFF\\\\x\" (preset) is not a number"), std::string::npos)
        << shown;
}

/// A data sheet of another device, without a signature or a parameter of any tab.
TEST_F(DcfCommandsTest, SignWithNothingToSign_SaysSo) {
    // It has [FileInfo] and one object, which makes it a configuration file, so the answer is
    // status 0 and a remark, not the usage error for a foreign file.
    WriteText(file, "[FileInfo]\r\nFileName=demo.eds\r\n[1000]\r\nParameterName=Device type\r\n"
                    "ObjectType=0x7\r\nDataType=0x0007\r\nAccessType=ro\r\nDefaultValue=0\r\n");
    const CliRun run = RunCli({"sign", file.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, file.string() +
                           ": nothing to sign: the file configures none of the profile's "
                           "signatures; nothing written\n");
    // The answer does not depend on the profile: neither finds a signature to write.
    EXPECT_EQ(RunCli({"sign", file.string(), "--profile", "cia304"}).out, run.out);
}

// With -o the input is only read. The output is the full file with the new signature, so it must
// equal the old text with that one value replaced.
TEST_F(DcfCommandsTest, SignToOutput_OriginalUntouched) {
    const std::string before = ReadText(file);
    const fs::path output = folder / "signed.dcf";
    EXPECT_EQ(RunCli({"sign", file.string(), "-o", output.string()}).status, 0);
    EXPECT_EQ(ReadText(file), before);
    EXPECT_EQ(ReadText(output), Replaced(before, "1=0x4A1E", "1=0x9C75"));
}

TEST_F(DcfCommandsTest, SignRefused_NothingWritten) {
    // Built from signedText, so the refusal has a single cause: 0x103 is not accepted at 1301sub6,
    // where the fixture's 0x104 is.
    WriteText(file, Replaced(signedText, "ParameterValue=0x102", "ParameterValue=0x103"));
    const std::string before = ReadText(file);
    const CliRun run = RunCli({"sign", file.string()});
    EXPECT_EQ(run.status, 1);
    // The message names the object to correct, not just the tab.
    EXPECT_NE(run.err.find("srdo1 is refused: 1301sub6"), std::string::npos) << run.err;
    // A refused signature stops the whole run before anything is written, so the file never ends
    // up partly signed.
    EXPECT_EQ(ReadText(file), before);
}

/// Numbers as the file writes them: 0x7F is node 127.
TEST_F(DcfCommandsTest, NodeIdInHexadecimal) {
    WriteText(file, Replaced(signedText, "NodeID=5", "NodeID=0x7F"));
    // The reference answer: the node-ID comes from the file's own 0x7F, with no option given.
    const CliRun fromFile = RunCli({"check", "--json", file.string()});
    const CliRun given = RunCli({"check", "--json", file.string(), "--node-id", "0x7F"});
    EXPECT_EQ(given.status, fromFile.status) << given.err;
    // The whole record is compared, so the option and the file's entry must be read as the same
    // number, 127.
    EXPECT_EQ(given.out, fromFile.out);
    // The counter-check: another node-ID changes the record, so the match above is not due to the
    // option being ignored.
    EXPECT_NE(RunCli({"check", "--json", file.string(), "--node-id", "5"}).out, fromFile.out);
}

/// An empty file, a picture or a letter is no configuration file with four absent signatures.
TEST_F(DcfCommandsTest, NotAConfigurationFile_UsageErrorAndNothingWritten) {
    // The picture's text is given with its length, 10, because it ends in two NUL bytes; without
    // the length the string would stop at the first NUL, after 8.
    for (const std::string& text : {std::string(), std::string("\x89PNG\r\n\x1A\n\0\0", 10),
                                    std::string("Dear engineer,\nthe file follows.\n")}) {
        WriteText(file, text);
        for (const char* command : {"check", "sign"}) {
            const CliRun run = RunCli({command, file.string()});
            // Status 2 and not 1: a build must be able to tell a wrong path from a signature that
            // does not match.
            EXPECT_EQ(run.status, 2) << command;
            EXPECT_EQ(run.err, "kvx-crc-cli: " + file.string() +
                                   " is not a device configuration file (no [FileInfo], "
                                   "[DeviceInfo] or object section)\n");
            // Checked for both commands, and above all for sign, which would otherwise write into
            // a file it cannot read as a configuration.
            EXPECT_EQ(ReadText(file), text);
        }
    }
}

/// A build gate that expects all four signatures fails on an absent one.
TEST_F(DcfCommandsTest, RequireAll_AbsentSignatureFails) {
    // Takes out the default as well as the value, so that the signature's entry gives no value in
    // either form. The parameters stay, which is why 0xBB6D can still be computed below.
    WriteText(file, Replaced(signedText, "DefaultValue=0\r\nPDOMapping=0\r\nParameterValue=0xBB6D",
                             "PDOMapping=0"));
    // Absent alone does not fail: without the option only what is stored is judged.
    EXPECT_EQ(RunCli({"check", file.string()}).status, 0);
    const CliRun run = RunCli({"check", file.string(), "--require-all"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("position 61FFsub1  stored none  computed 0xBB6D  absent"),
              std::string::npos)
        << run.out;
    // With the four signatures back in place the option changes nothing, so it fails on an absent
    // one and not by itself.
    WriteText(file, signedText);
    EXPECT_EQ(RunCli({"check", file.string(), "--require-all"}).status, 0);
}

/// What the file gives twice is refused where a signature reads it, and a warning elsewhere.
TEST_F(DcfCommandsTest, GivenTwice_WarningOnStderr) {
    // Appends a second [FileInfo] to a right file. No signature reads that section, so the status
    // stays 0 and the finding goes to standard error.
    WriteText(file, signedText + "[FileInfo]\r\nFileName=copy.dcf\r\n");
    const CliRun run = RunCli({"check", file.string()});
    EXPECT_EQ(run.status, 0);
    // The pattern stops before the second line number, so the sample file may grow without
    // breaking this test.
    EXPECT_NE(
        run.err.find("warning: " + file.string() + ": [FileInfo] is given twice (lines 2 and"),
        std::string::npos)
        << run.err;
}

/// Any device's SRDOs: SRDO 2 signed, SRDO 17 not yet, the configuration marked valid.
class SrdoProfileTest : public DcfCommandsTest {
protected:
    // Runs after the base constructor and replaces both its text and its file, so tests here start
    // from the generated configuration. signedText holds both signatures; the file on disk lacks
    // the line for SRDO 17. The SRDOs must be set first, since the text and Signature are derived
    // from them.
    SrdoProfileTest() {
        srdos = {{2, 1, 25, 20, 0x103, 0x104, {0x62000108, 0x62010108}},
                 {17, 2, 40, 60, 0x141, 0x142, {0x60000120, 0x60010120, 0x60000210, 0x60010210}}};
        signedText = srdo_reference::DcfText(srdos, srdo_reference::Signatures::OwnSubs, 0xA5);
        WriteText(file, Replaced(signedText, "ParameterValue=" + Signature(1) + "\r\n", ""));
    }

    // Takes the position in srdos, not the SRDO's number: Signature(1) is that of SRDO 17. The
    // value comes from the reference code, so the expected text does not rest on the command's own
    // answer.
    std::string Signature(std::size_t srdo) const {
        return srdo_reference::Hex4(srdo_reference::Signature(srdos[srdo]));
    }

    std::vector<srdo_reference::Srdo> srdos;
};

/// Another device's file checked as the sensor's: its mapping is refused, and the way out named.
TEST_F(SrdoProfileTest, CheckedAsTheSensors_ProfileSuggested) {
    // Without --profile the sensor's profile applies, which cannot accept this device's mapping.
    const CliRun run = RunCli({"check", file.string()});
    EXPECT_EQ(run.status, 1);
    // The hint is the last line, after the signatures, where it is seen once the refusals have
    // been read.
    EXPECT_TRUE(run.out.ends_with(
        "\n  another CANopen Safety device's file? --profile cia304 checks its SRDOs\n"))
        << run.out;
    // The sensor's own file must not bring up the hint, or it would mislead on a file that fits
    // the default profile.
    EXPECT_EQ(RunCli({"check", KVX_TEST_DATA_DIR "/kvx-node5.dcf"}).out.find("cia304"),
              std::string::npos);
}

TEST_F(SrdoProfileTest, Check_OneLinePerSrdoAndWhetherTheDeviceUsesThem) {
    const CliRun run = RunCli({"check", file.string(), "--profile", "cia304"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The sub-index is hexadecimal, so SRDO 17 stands as 13FFsub11. The whole output is compared,
    // so there must be one line for each configured SRDO and none for others.
    EXPECT_EQ(run.out, file.string() + "\n  srdo2    13FFsub2  stored " + Signature(0) +
                           "  computed " + Signature(0) +
                           "  ok\n  srdo17   13FFsub11  stored none  computed " + Signature(1) +
                           "  absent: 13FFsub11 holds no signature\n"
                           "  13FEsub0 (configuration valid): 0xA5, valid\n");
    // The absent signature of SRDO 17, harmless above, fails the run now. The option is spelt with
    // an equals sign here and as two arguments above, so both forms are covered.
    EXPECT_EQ(RunCli({"check", file.string(), "--profile=cia304", "--require-all"}).status, 1);

    // The value is written in decimal here, 165 for 0xA5. Starting from signedText also puts SRDO
    // 17's signature back, so its status below is ok while the configuration is marked as not
    // valid.
    WriteText(file, Replaced(signedText, "ParameterValue=165", "ParameterValue=0"));
    const nlohmann::json json = nlohmann::json::parse(
        RunCli({"check", "--json", file.string(), "--profile", "cia304"}).out);
    ASSERT_EQ(json["signatures"].size(), 2u);
    EXPECT_EQ(json["signatures"][1]["name"], "srdo17");
    // In JSON the sub-index is a number, 17, where the text has sub11.
    EXPECT_EQ(json["signatures"][1]["sub"], 17);
    EXPECT_EQ(json["signatures"][1]["status"], "ok");
    // The value is shown as two hexadecimal digits however the file spells it: 0 becomes 0x00.
    EXPECT_EQ(json["configurationValid"],
              nlohmann::json::parse(R"({"object":"13FE","sub":0,"value":"0x00","valid":false})"));
}

TEST_F(SrdoProfileTest, Sign_WritesEverySrdosSignatureAndNothingElse) {
    const CliRun run = RunCli({"sign", file.string(), "--profile", "cia304"});
    EXPECT_EQ(run.status, 0) << run.err;
    // SRDO 2 is already right and is not listed. There is no line number, because the line for
    // 13FFsub11 did not exist before.
    EXPECT_EQ(run.out, file.string() + ": 13FFsub11: none -> " + Signature(1) + "\n");
    // signedText is what the file was cut down from, so signing has to put the missing line back
    // in the same place and with the same line end.
    EXPECT_EQ(ReadText(file), signedText);
    // The sensor's profile, still the default, holds another device's SRDO 2 to the sensor's.
    const CliRun sensor = RunCli({"check", file.string()});
    // Signed and right under cia304, the file still fails under the default: a matching signature
    // does not help where a parameter is refused, and then none is computed.
    EXPECT_EQ(sensor.status, 1);
    EXPECT_NE(sensor.out.find("srdo2    13FFsub2  stored " + Signature(0) +
                              "  computed none  refused: 1382sub1"),
              std::string::npos)
        << sensor.out;
}

TEST_F(SrdoProfileTest, NoSrdo_SaidAndFailsOnlyWhenAllAreRequired) {
    // A [FileInfo] section alone is enough to count as a configuration file, so this is an answer
    // about its content and not a usage error.
    WriteText(file, "[FileInfo]\r\nFileName=io.dcf\r\n");
    const CliRun run = RunCli({"check", file.string(), "--profile", "cia304"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, file.string() + "\n  the file configures no SRDO\n"
                                       "  13FEsub0 (configuration valid): none given\n");
    // With no SRDO there is no signature that could be right, so requiring them all fails instead
    // of passing on an empty list.
    EXPECT_EQ(RunCli({"check", file.string(), "--profile", "cia304", "--require-all"}).status, 1);
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    // A part of standard error that is particular to the mistake, since status 2 alone would not
    // show which rule refused the arguments.
    const char* says;
};

TEST(DcfCommandsUsage, MistakesAreUsageErrors) {
    // The test creates none of the files named here. Where a row expects a message about the
    // arguments, these have to be judged before a.dcf is opened, or "cannot read" would come
    // instead. The rows for /nonexistent and for -a.dcf after "--" expect just that message.
    const UsageCase cases[] = {
        {"NoFile", {"check"}, "check takes one FILE"},
        {"TwoFiles", {"sign", "a.dcf", "b.dcf"}, "sign takes one FILE"},
        {"OutputForCheck", {"check", "a.dcf", "-o", "b.dcf"}, "check takes --profile, --node-id"},
        {"RequireAllForSign", {"sign", "a.dcf", "--require-all"}, "sign takes --profile, -o and"},
        {"JsonForSign", {"sign", "a.dcf", "--json"}, "sign takes --profile, -o and"},
        {"UnknownProfile", {"check", "a.dcf", "--profile", "cia401"}, "kvx or cia304, not"},
        {"ProfileMissing", {"sign", "a.dcf", "--profile"}, "--profile needs a value"},
        {"ProfileForATab", {"srdo1", "--profile=cia304"}, "belong to check and sign"},
        {"NodeIdZero", {"check", "a.dcf", "--node-id", "0"}, "node-ID from 1 to 127"},
        {"NodeIdTooLarge", {"check", "a.dcf", "--node-id=128"}, "node-ID from 1 to 127"},
        {"NodeIdMissing", {"check", "a.dcf", "--node-id"}, "--node-id needs a value"},
        {"NodeIdOfTheNode", {"check", "a.dcf", "--node-id", "$NODEID"}, "node-ID from 1 to 127"},
        {"NodeIdHexTooLarge", {"check", "a.dcf", "--node-id", "0x80"}, "node-ID from 1 to 127"},
        {"NodeIdForATab", {"srdo1", "--node-id", "5"}, "belong to check and sign"},
        {"MissingFile", {"check", "/nonexistent/a.dcf"}, "cannot read /nonexistent/a.dcf"},
        {"FileAfterEndOfOptions", {"check", "--", "-a.dcf"}, "cannot read -a.dcf"},
        {"PlanTwoFiles", {"plan", "a.dcf", "b.dcf"}, "plan takes one FILE"},
        {"PlanOutput", {"plan", "a.dcf", "-o", "b.dcf"}, "plan takes --profile, --node-id and"},
        {"PlanMissingFile", {"plan", "/nonexistent/a.dcf"}, "cannot read /nonexistent/a.dcf"},
        {"ConciseWithoutOutput", {"concise", "a.dcf"}, "concise takes -o NODE.bin"},
        {"ConciseJson",
         {"concise", "a.dcf", "-o", "a.bin", "--json"},
         "concise takes -o, --all, --check"},
        {"ConciseCheckOneFile", {"concise", "--check", "a.bin"}, "takes NODE.bin and FILE"},
        {"ConciseCheckOutput",
         {"concise", "--check", "a.bin", "a.dcf", "-o", "b"},
         "FILE, --profile"},
        {"ConciseCheckAll", {"concise", "--check", "a.bin", "a.dcf", "--all"}, "FILE, --profile"},
        {"AllForPlan", {"plan", "a.dcf", "--all"}, "--check and --all belong to concise"},
        {"CheckForSign", {"sign", "a.dcf", "--check"}, "--check and --all belong to concise"},
        {"ConciseFolderForCheck", {"check", "a.dcf", "--concise", "out"}, "belongs to network"},
        {"NetworkConciseJson", {"network", "a.dcf", "--concise", "out", "--json"}, "drop --json"},
        {"ConciseMissingBin",
         {"concise", "--check", "/nonexistent/a.bin", "a.dcf"},
         "cannot read /nonexistent/a.bin"},
        {"NetworkWithoutFiles", {"network"}, "network takes the nodes' files"},
        {"NetworkNodeIdForAll", {"network", "a.dcf", "--node-id", "5"}, "--node-id FILE=N"},
        {"NetworkOutput", {"network", "a.dcf", "-o", "b.dcf"}, "network takes --profile"},
        {"NetworkFileNodeId", {"network", "a.dcf", "--node-id", "a.dcf=128"}, "from 1 to 127"},
        {"FileNodeIdForCheck", {"check", "a.dcf", "--node-id", "a.dcf=5"}, "belong to network"},
        {"NetworkNodeIdForNoFile",
         {"network", KVX_TEST_DATA_DIR "/network", "--node-id", "x.dcf=3"},
         "x.dcf is not among the network's files"},
        {"NetworkEmptyFolder", {"network", KVX_TEST_DATA_DIR "/.."}, "no .dcf or .eds file given"},
        {"NetworkMissingFile", {"network", "/nonexistent/a.dcf"}, "cannot read /nonexistent/a.dcf"},
        {"NetworkFileAlsoInItsFolder",
         {"network", KVX_TEST_DATA_DIR "/network", KVX_TEST_DATA_DIR "/network/./io-node7.dcf"},
         "network/io-node7.dcf and " KVX_TEST_DATA_DIR "/network/./io-node7.dcf are the same file"},
        {"NetworkNodeIdWithoutValue",
         {"network", KVX_TEST_DATA_DIR "/network", "--node-id", "io-node7.dcf"},
         "network takes --node-id FILE=N"},
    };
    for (const UsageCase& c : cases) {
        // One test runs the whole table, so the name goes into each failure, and EXPECT lets the
        // remaining rows run.
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
    }
}

/// The example network from its folder: every file right and no finding; a node-ID given to one
/// file breaks it, and both files are named.
TEST(NetworkCommand, ExampleNetwork_CleanUntilTwoNodesShareANodeId) {
    const std::string folder = KVX_TEST_DATA_DIR "/network";
    const CliRun clean = RunCli({"network", folder});
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    EXPECT_TRUE(clean.out.ends_with("\nevery file is right and the network has no fault\n"))
        << clean.out;
    // The columns are part of the pattern. The profile is followed by how it was chosen, here by
    // the device's identity, as no --profile was given.
    EXPECT_NE(clean.out.find("sensor-node1.dcf  kvx (identity)       1 2    -         srdo1 ok"),
              std::string::npos)
        << clean.out;

    // Gives the brake the node-ID 12 that plc-node12.dcf already has. The files stay as they are;
    // the clash comes from the option alone.
    const CliRun broken = RunCli({"network", folder, "--node-id", "brake-node20.dcf=12", "--json"});
    EXPECT_EQ(broken.status, 1);
    const nlohmann::json json = nlohmann::json::parse(broken.out);
    EXPECT_EQ(json["right"], false);
    EXPECT_EQ(json["faults"], 1);
    // Guards the index 5 below. A clash does not drop a node: all six are still listed.
    ASSERT_EQ(json["nodes"].size(), 6U);
    for (const nlohmann::json& node : json["nodes"]) {
        // A SHA-256 is 32 bytes, hence 64 hexadecimal digits.
        EXPECT_EQ(node["sha256"].get<std::string>().size(), 64U) << node;
        EXPECT_TRUE(node["configurationValid"]["valid"]) << node;
        EXPECT_EQ(node["bitRate"], "250") << node;
    }
    EXPECT_EQ(json["nodes"][5]["profileChosenBy"], "identity");
    ASSERT_EQ(json["findings"].size(), 1U);
    const nlohmann::json& finding = json["findings"][0];
    EXPECT_EQ(finding["rule"], "node-id");
    EXPECT_EQ(finding["severity"], "fault");
    // The values are strings even where they are numbers.
    EXPECT_EQ(finding["values"], nlohmann::json::array({"12"}));
    EXPECT_EQ(finding["files"].size(), 2U);
    const std::string text = finding["text"];
    // The text has to name both files, as neither of them alone is at fault.
    EXPECT_NE(text.find("brake-node20.dcf"), std::string::npos) << text;
    EXPECT_NE(text.find("plc-node12.dcf"), std::string::npos) << text;
}

/// The network's document keeps its keys in alphabetical order, the objects it shares with check
/// included, so that two runs over the same files compare byte for byte.
TEST(NetworkCommand, Json_KeysInAlphabeticalOrder) {
    const CliRun run = RunCli({"network", KVX_TEST_DATA_DIR "/network", "--json"});
    // Matched as text, since parsing would sort the keys and pass in any order. The
    // configurationValid object has valid before value here, while check prints value first.
    EXPECT_TRUE(run.out.starts_with(
        R"({"faults":0,"filesNotRight":0,"findings":[],"nodes":[{"bitRate":"250",)"
        R"("configurationValid":{"object":"13FE","sub":0,"valid":true,"value":"0xA5"},)"))
        << run.out;
    EXPECT_NE(run.out.find(R"("signatures":[{"computed":"0xDBC7","message":null,"name":"srdo1",)"
                           R"("object":"13FF","status":"ok","stored":"0xDBC7","sub":1}]})"),
              std::string::npos)
        << run.out;
}

/// The last line never says all is right where the exit status says it is not: a file not right
/// and a network fault are told apart.
TEST(NetworkCommand, LastLine_SaysWhatIsNotRight) {
    const std::string data = KVX_TEST_DATA_DIR;
    const struct {
        // The first row holds the sensor's file to cia304, which makes that file not right. In the
        // second the files are right and only the given node-ID clashes, and the line has to say
        // so.
        const char* name;
        std::vector<std::string> args;
        const char* last;
    } cases[] = {
        {"FileNotRight",
         {"network", data + "/kvx-node5.dcf", data + "/network/plc-node12.dcf", "--profile",
          "kvx-node5.dcf=cia304"},
         "not right: "},
        {"NetworkFault",
         {"network", data + "/network", "--node-id", "brake-node20.dcf=12"},
         "not right: every file is right, but the network has 1 fault\n"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, 1) << c.name;
        // Cuts out the last line. The search starts one character before the final newline: in
        // "a\nb\n" it starts at 2, finds the newline at 1, and the line begins at 2. If there is
        // no earlier newline, npos plus one is 0 and the whole output is taken.
        const std::string last = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
        EXPECT_TRUE(last.starts_with(c.last)) << c.name << ": " << run.out;
        // The good ending must not appear anywhere, not even ahead of the last line.
        EXPECT_EQ(run.out.find("has no fault\n"), std::string::npos) << c.name;
    }
}

/// The example network copied into a folder of the test's own, "clean", with "other" beside it.
class NetworkFolderTest : public testing::Test {
protected:
    NetworkFolderTest() {
        std::random_device random;
        root = fs::temp_directory_path() / ("kvx-network-cli-" + std::to_string(random()));
        // Creates the root as well; create_directory would fail, because the parent folder does
        // not exist yet.
        fs::create_directories(Clean());
        fs::create_directories(Other());
        for (const fs::directory_entry& entry :
             fs::directory_iterator(KVX_TEST_DATA_DIR "/network")) {
            // Copies the nodes' files only, so a test knows which other entries the folder holds.
            if (entry.path().extension() == ".dcf") {
                fs::copy_file(entry.path(), Clean() / entry.path().filename());
            }
        }
    }
    ~NetworkFolderTest() override {
        // The overload with an error code does not throw for a failed removal. A destructor is
        // noexcept by default, so an exception leaving it would end the whole test program.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path Clean() const { return root / "clean"; }
    fs::path Other() const { return root / "other"; }

    fs::path root;
};

/// The network's nodes as --json gives them; empty where it gives none.
nlohmann::json JsonNodes(const CliRun& run) {
    // Parsing without exceptions gives a discarded value for text that is not JSON, as after a
    // usage error. The caller then fails on an empty list and can still print what the run said.
    const nlohmann::json json = nlohmann::json::parse(run.out, nullptr, false);
    return json.is_object() ? json["nodes"] : nlohmann::json::array();
}

/// A link in the folder is read as the file it leads to; a link to nothing, macOS's metadata file
/// and a vendor's device description beside the nodes' files are passed over with a note each.
TEST_F(NetworkFolderTest, LinkInTheFolder_ReadAndOddEntriesNoted) {
    // Moved out and linked back under another name, so the node can be reached through the link
    // alone. The second link points to a file that is never created.
    fs::rename(Clean() / "io-node7.dcf", Other() / "io-node7.dcf");
    fs::create_symlink(Other() / "io-node7.dcf", Clean() / "io.dcf");
    fs::create_symlink(Other() / "gone.dcf", Clean() / "gone.dcf");
    WriteText(Clean() / "._io.dcf", "metadata");
    // A device description with an object of its own, so it reads as a configuration file and yet
    // must not count as a seventh node.
    WriteText(Clean() / "brake.eds", "[FileInfo]\nFileName=brake.eds\n\n[1301sub5]\n"
                                     "DataType=0x0007\nAccessType=rw\nDefaultValue=0x141\n");

    const CliRun run = RunCli({"network", Clean().string(), "--json"});
    // Notes do not fail the run, and they are reported among the findings, so standard error stays
    // empty.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const nlohmann::json json = nlohmann::json::parse(run.out, nullptr, false);
    const nlohmann::json nodes = JsonNodes(run);
    // Five files and the link make six, as many as before the move.
    EXPECT_EQ(nodes.size(), 6U) << run.out;
    EXPECT_TRUE(std::ranges::any_of(nodes, [&](const nlohmann::json& node) {
        // The node appears under its real path, not under the link's. canonical also resolves
        // links in the temporary folder's own path, which would otherwise make the comparison
        // fail.
        return node["file"] == fs::canonical(Other() / "io-node7.dcf").string();
    })) << run.out;
    std::vector<std::string> passedOver;
    for (const nlohmann::json& finding : json.value("findings", nlohmann::json::array())) {
        EXPECT_EQ(finding["severity"], "note") << finding;
        // Findings of other rules may be present as long as they are notes; only the entries
        // passed over are collected.
        if (finding["rule"] == "passed-over") {
            passedOver.push_back(fs::path(finding["files"][0].get<std::string>()).filename());
        }
    }
    // The order is part of the expectation: the two .dcf entries come first and the .eds file
    // last.
    EXPECT_EQ(passedOver, (std::vector<std::string>{"._io.dcf", "gone.dcf", "brake.eds"}))
        << run.out;
}

/// --node-id FILE=N and --profile FILE=P reach the file by any path to it, or by its name alone.
TEST_F(NetworkFolderTest, FileOptions_ReachTheFileHoweverNamed) {
    // A link outside the network's folder, used only in the option. It has to be matched by the
    // file it leads to, as neither its name nor its folder fits.
    fs::create_symlink(Clean() / "brake-node20.dcf", Other() / "brake.dcf");
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"BareName", "brake-node20.dcf"},
        {"PathSpeltOtherwise", (Clean() / "." / "brake-node20.dcf").string()},
        {"LinkToTheFile", (Other() / "brake.dcf").string()},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli({"network", Clean().string(), "--node-id", c.file + "=21",
                                   "--profile", c.file + "=kvx", "--json"});
        // Kept in a variable because the iterator found below points into it; searching a
        // temporary would leave nothing valid to point to.
        const nlohmann::json nodes = JsonNodes(run);
        const auto brake = std::ranges::find_if(nodes, [](const nlohmann::json& node) {
            return fs::path(node["file"].get<std::string>()).filename() == "brake-node20.dcf";
        });
        // ASSERT, as the iterator is dereferenced next and must not be the end. The run's standard
        // error is shown, since a refused option leaves no nodes.
        ASSERT_NE(brake, nodes.end()) << c.name << ": " << run.err;
        // Both options have to arrive at the same node, so each spelling is tried for --node-id
        // and --profile in one run.
        EXPECT_EQ((*brake)["nodeId"], 21) << c.name;
        EXPECT_EQ((*brake)["profile"], "kvx") << c.name;
    }
}

/// A FILE= that fits two files, or a file given two values, is refused rather than guessed.
TEST_F(NetworkFolderTest, FileOptionsInDoubt_UsageErrors) {
    // A second file of the same name in the other folder, so that the bare name no longer points
    // to one file.
    fs::copy_file(Clean() / "brake-node20.dcf", Other() / "brake-node20.dcf");
    // The same file as the bare name means, written with a "." in its path, so comparing the
    // spellings would not notice that it is given twice.
    const std::string spelt = (Clean() / "." / "brake-node20.dcf").string();
    // Two node-IDs for one file are refused, and so is the same profile given twice: the
    // repetition counts, not a conflict. In the last row the bare name would fit, but a name given
    // with a folder is not cut down to its last part, so a file outside the network is not
    // mistaken for the one inside.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {"BareNameOfTwoFiles",
         {"network", Clean().string(), (Other() / "brake-node20.dcf").string(), "--node-id",
          "brake-node20.dcf=21"},
         "--node-id brake-node20.dcf fits " + (Clean() / "brake-node20.dcf").string() + " and " +
             (Other() / "brake-node20.dcf").string() + ": give its folder too"},
        {"NodeIdTwiceForAFile",
         {"network", Clean().string(), "--node-id", "brake-node20.dcf=21", "--node-id",
          spelt + "=22"},
         "--node-id is given twice for " + (Clean() / "brake-node20.dcf").string() +
             ", as brake-node20.dcf and " + spelt},
        {"ProfileTwiceForAFile",
         {"network", Clean().string(), "--profile", spelt + "=kvx", "--profile",
          "brake-node20.dcf=kvx"},
         "--profile is given twice for"},
        {"FolderPartOfAFileNotGiven",
         {"network", Clean().string(), "--node-id",
          (Other() / "brake-node20.dcf").string() + "=21"},
         "is not among the network's files"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, 2) << c.name;
        // The messages show the file by the path the network found it under, and where two options
        // meet, also both spellings as they were typed.
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
    }
}

} // namespace
