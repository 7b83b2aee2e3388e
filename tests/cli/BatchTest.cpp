#include "cli/Batch.h"

#include "FailingStreams.h"
#include "cli/CommandLine.h"
#include "cli/SignatureRun.h"
#include "signature/CalculateCrc.h"
#include "signature/FakeWindow.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <streambuf>
#include <vector>

namespace {

std::pair<int, std::string> RunBatchOn(const std::string& input, bool lenient = false) {
    std::istringstream in(input);
    std::ostringstream out;
    const int status = RunBatch(in, out, lenient);
    return {status, out.str()};
}

TEST(Batch, AnswersEveryLineInOrder) {
    const auto [status, out] = RunBatchOn(
        "{\"tab\":\"srdo1\",\"fields\":{\"cob-id1\":\"0x105\"}}\n"
        "{\"tab\":\"position\"}\r\n"
        "{\"tab\":\"speed\",\"fields\":{\"integration-time\":\"200\"},\"lenient\":true}\n");
    EXPECT_EQ(status, kExitOk);
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    EXPECT_TRUE(line.starts_with(R"({"tab":"srdo1","hex":"0x4A1E","signature":18974,)")) << line;
    std::getline(lines, line);
    EXPECT_TRUE(line.starts_with(R"({"tab":"position","hex":"0x6B97",)")) << line;
    std::getline(lines, line);
    EXPECT_TRUE(line.starts_with(R"({"tab":"speed","hex":"0xF86E",)")) << line;
    EXPECT_FALSE(std::getline(lines, line));
}

struct BadLine {
    const char* name;
    std::string line;
    const char* error;
};

void PrintTo(const BadLine& c, std::ostream* os) {
    *os << c.name;
}

class BatchBadLines : public testing::TestWithParam<BadLine> {};

TEST_P(BatchBadLines, YieldErrorObjectAndProcessingGoesOn) {
    const auto [status, out] = RunBatchOn(GetParam().line + "\n{\"tab\":\"srdo2\"}\n");
    EXPECT_EQ(status, kExitBatchLineFailed);
    const std::size_t newline = out.find('\n');
    const std::string first = out.substr(0, newline);
    EXPECT_TRUE(first.starts_with(R"({"error":")")) << first;
    EXPECT_NE(first.find(GetParam().error), std::string::npos) << first;
    EXPECT_TRUE(out.substr(newline + 1).starts_with(R"({"tab":"srdo2","hex":"0xB5BA")"));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BatchBadLines,
    testing::Values(
        BadLine{"NotJson", "garbage", "not valid JSON"}, BadLine{"Empty", "", "not valid JSON"},
        BadLine{"InvalidUtf8", "{\"tab\":\"srdo1\xFF\"}", "not valid JSON"},
        BadLine{"NotAnObject", "[1,2]", "must be a JSON object"},
        BadLine{"NoTab", "{\"fields\":{}}", "\\\"tab\\\" must be one of"},
        BadLine{"UnknownTab", "{\"tab\":\"srdo9\"}", "unknown tab"},
        BadLine{"UnknownField", "{\"tab\":\"srdo1\",\"fields\":{\"preset\":\"1\"}}",
                "unknown field \\\"preset\\\""},
        BadLine{"NumberText", "{\"tab\":\"srdo1\",\"fields\":{\"srvt\":20}}",
                "must be a JSON string"},
        BadLine{"FieldsNotObject", "{\"tab\":\"srdo1\",\"fields\":[]}", "must be an object"},
        BadLine{"LenientNotBool", "{\"tab\":\"srdo1\",\"lenient\":1}", "must be true or false"},
        BadLine{"UnexpectedKey", "{\"tab\":\"srdo1\",\"fast\":true}", "unexpected key"},
        BadLine{"StrictRejection", "{\"tab\":\"srdo1\",\"fields\":{\"cob-id1\":\"0x100\"}}",
                "cob-id1: \\\"0x100\\\" is not accepted"},
        BadLine{"StrictWrapAround", R"({"tab":"position","fields":{"preset":"-4294967295"}})",
                "out of the field's 32-bit range"},
        BadLine{"NulAfterRequest", std::string("{\"tab\":\"srdo1\"}\0junk", 20),
                "must not hold a NUL byte"},
        BadLine{"KeyTwice", R"({"tab":"srdo1","tab":"speed"})", "key \\\"tab\\\" given twice"},
        BadLine{"FieldsTwice", R"({"tab":"srdo1","fields":{},"fields":{"srvt":"20"}})",
                "key \\\"fields\\\" given twice"},
        BadLine{"FieldTwice", R"({"tab":"srdo1","fields":{"srvt":"20","srvt":"0x14"}})",
                "field srvt given twice"},
        BadLine{"NestedText", R"({"tab":"srdo1","fields":{"srvt":{"srvt":"20"}}})",
                "must be a JSON string"},
        BadLine{"DeepNesting", std::string(30000, '[') + std::string(30000, ']'),
                "must be a JSON object"},
        BadLine{"LongerThan64KiB",
                R"({"tab":"srdo1","fields":{"srvt":")" + std::string(70000, '0') + R"(20"}})",
                "longer than 65536 bytes"}),
    [](const auto& info) { return info.param.name; });

/// A request for srdo2 padded with blanks to the given length.
std::string PaddedRequest(std::size_t length) {
    std::string line = R"({"tab":"srdo2"})";
    line.insert(1, length - line.size(), ' ');
    return line;
}

TEST(Batch, LinesUpTo64KiBBeforeTheirLineEndAreAnswered) {
    const std::string longest = PaddedRequest(kMaxRequestLine);
    const auto [status, out] = RunBatchOn(longest + "\n" + longest + "\r\n" +
                                          PaddedRequest(kMaxRequestLine + 1) + "\r\n" + longest);
    EXPECT_EQ(status, kExitBatchLineFailed);
    std::istringstream lines(out);
    for (const char* start :
         {R"({"tab":"srdo2",)", R"({"tab":"srdo2",)",
          R"({"error":"the request line is longer than 65536 bytes"})", R"({"tab":"srdo2",)"}) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << start;
        EXPECT_TRUE(line.starts_with(start)) << line.substr(0, 80);
    }
}

/// A text of control characters, each written as "\u0001", takes all the room its answer makes
/// for it, in a request as long as one may be: the answer comes out whole, and the next after it.
TEST(Batch, AnswerOfTheMostEscapesComesOutWhole) {
    std::string escapes;
    for (int i = 0; i < 10000; ++i) {
        escapes += "\\u0001";
    }
    const auto [status, out] = RunBatchOn(R"({"tab":"position","fields":{"preset":")" + escapes +
                                          R"("},"lenient":true})"
                                          "\n{\"tab\":\"srdo2\"}\n");
    EXPECT_EQ(status, kExitOk);
    const std::size_t newline = out.find('\n');
    ASSERT_NE(newline, std::string::npos);
    EXPECT_NE(out.find(R"("text":")" + escapes + R"(","value":)"), std::string::npos);
    EXPECT_TRUE(out.substr(0, newline).ends_with("]}"));
    EXPECT_TRUE(out.substr(newline + 1).starts_with(R"({"tab":"srdo2","hex":"0xB5BA")"));
}

TEST(Batch, StopsReadingOnceOutputFails) {
    // Requests are read a buffer at a time, so the input must be far longer than the buffer.
    std::string input;
    for (int i = 0; i < 100000; ++i) {
        input += "{\"tab\":\"srdo1\"}\n";
    }
    std::istringstream in(input);
    FailingOutput device(1000);
    std::ostream out(&device);
    RunBatch(in, out, false);
    EXPECT_TRUE(out.bad());
    EXPECT_LE(in.tellg(), std::streamoff{kMaxRequestLine + 2 + kBatchBlock});
}

/// Hands out one request at a time, and the next only once the answer to the last one has been
/// written: a script that sends a request and waits for its answer.
class OneRequestAtATime : public std::streambuf {
public:
    OneRequestAtATime(std::vector<std::string> requests, const std::ostringstream& answers)
        : requests_(std::move(requests)), answers_(answers) {}

    /// Whether the program waited for a request before it had answered the last one.
    bool stalled = false;

protected:
    int_type underflow() override {
        if (next_ == requests_.size()) {
            return traits_type::eof();
        }
        if (static_cast<std::size_t>(std::ranges::count(answers_.str(), '\n')) < next_) {
            stalled = true;
            return traits_type::eof();
        }
        std::string& request = requests_[next_++];
        setg(request.data(), request.data(), request.data() + request.size());
        return traits_type::to_int_type(request.front());
    }

private:
    std::vector<std::string> requests_;
    std::size_t next_ = 0;
    const std::ostringstream& answers_;
};

TEST(Batch, AnswersEachRequestBeforeWaitingForTheNext) {
    std::ostringstream out;
    OneRequestAtATime script(
        {"{\"tab\":\"srdo1\"}\n", "{\"tab\":\"srdo2\"}\r\n", "{\"tab\":\"speed\"}\n"}, out);
    std::istream in(&script);
    EXPECT_EQ(RunBatch(in, out, false), kExitOk);
    EXPECT_FALSE(script.stalled);
    EXPECT_EQ(std::ranges::count(out.str(), '\n'), 3);
}

/// Keeps what is written to it and counts the writes.
class CountingOutput : public std::streambuf {
public:
    std::string text;
    int writes = 0;

protected:
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        ++writes;
        text.append(data, static_cast<std::size_t>(size));
        return size;
    }
    int_type overflow(int_type c) override {
        ++writes;
        text += traits_type::to_char_type(c);
        return c;
    }
};

TEST(Batch, WritesAnswersInBlocks) {
    std::string input;
    for (int i = 0; i < 20000; ++i) {
        input += "{\"tab\":\"srdo1\"}\n";
    }
    std::istringstream in(input);
    CountingOutput device;
    std::ostream out(&device);
    EXPECT_EQ(RunBatch(in, out, false), kExitOk);
    EXPECT_EQ(std::ranges::count(device.text, '\n'), 20000);
    EXPECT_LE(device.writes, static_cast<int>(device.text.size() / kBatchBlock) + 1);
}

TEST(Batch, LenientByDefaultCanBeOverriddenPerLine) {
    const std::string reject = R"({"tab":"srdo1","fields":{"cob-id1":"0x100"}})";
    const std::string strict = R"({"tab":"srdo1","fields":{"cob-id1":"0x100"},"lenient":false})";
    const auto [status, out] = RunBatchOn(reject + "\n" + strict + "\n", true);
    EXPECT_EQ(status, kExitBatchLineFailed);
    EXPECT_NE(out.find(R"("accepted":false,"reset":"0x101"})"), std::string::npos);
    EXPECT_NE(out.find(R"({"error":)"), std::string::npos);
}

TEST(Batch, CommandLineReadsStdin) {
    std::istringstream in("{\"tab\":\"speed\"}\n");
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string> args{"--batch"};
    EXPECT_EQ(RunCommandLine(args, in, out, err), kExitOk);
    EXPECT_TRUE(out.str().starts_with(R"({"tab":"speed","hex":"0x6F30")"));
}

TEST(SignatureRun, LenientRunMatchesTheWindowsCalculation) {
    std::mt19937 random(99);
    const char* texts[] = {"",   "0",     "1",     "8",          "-1",    "0x14",
                           "20", "0x105", "0x17F", "0x180",      "100",   "200",
                           "2",  "abc",   " 7",    "0x12345678", "65535", "65536"};
    for (const SignatureLayout& layout : SignatureLayouts) {
        for (int run = 0; run < 2000; ++run) {
            SignatureRequest request{.layout = &layout, .texts = {}, .lenient = true};
            FakeWindow window(layout.tab);
            for (const FieldRule& rule : layout.fields) {
                const std::string_view text = texts[random() % std::size(texts)];
                request.texts.emplace_back(&rule, text);
                window.edits[std::string(rule.edit)] = U(text);
            }
            CalculateCrc(window);
            const auto result = std::get<SignatureResult>(ComputeSignature(request));
            ASSERT_EQ(FormatSignatureHex(result.signature), window.labels["Label32"]);
            // The window writes into a field only to reset it: that is its verdict.
            ASSERT_EQ(result.fields.size(), layout.fields.size());
            for (const FieldReport& field : result.fields) {
                const std::string reset = std::string(field.rule->edit) + "=";
                const bool windowRejected =
                    std::ranges::any_of(window.writes, [&reset](const std::string& write) {
                        return write.starts_with(reset);
                    });
                ASSERT_EQ(field.accepted, !windowRejected)
                    << layout.name << " " << field.rule->name << " \"" << field.text << "\"";
            }
        }
    }
}

} // namespace
