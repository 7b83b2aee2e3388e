#include "CommandLine.h"

#include "Batch.h"
#include "JsonText.h"
#include "ResultText.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <string_view>
#include <variant>
#include <vector>

namespace {

constexpr std::string_view kProgram = "kvx-crc-cli";
constexpr std::string_view kUsage =
    "usage: kvx-crc-cli [--lenient] [--record | --json] TAB [FIELD=TEXT]...\n"
    "       kvx-crc-cli --batch [--lenient]\n";
constexpr std::string_view kHelp = R"(
Computes the CANopen Safety configuration signatures of the KVX sensor, with the
same rules as the window.

TAB and its FIELDs (a field not given keeps the window's start-up text):
  srdo1, srdo2  direction, refresh-time, srvt, cob-id1, cob-id2   (object 13FFh/1, 13FFh/2)
  position      direction, preset                                 (object 61FFh/1)
  speed         direction, preset, speed-source, integration-time,
                multiplier, divisor                               (object 61FFh/2)
TEXT is decimal with an optional sign, or hexadecimal after 0x. By default the
whole text must be that one number, within the field's range (-2147483648 to
2147483647, or 0 to 4294967295 for preset) and a value the field accepts.

Options:
  --lenient  convert texts as the window does and reset rejected fields to their
             defaults (one line on stderr each) instead of refusing them
  --record   also print the record's bytes on a second line
  --json     print one JSON object instead
  --batch    read JSON Lines requests on stdin, e.g.
             {"tab":"srdo1","fields":{"cob-id1":"0x105"},"lenient":false}
             and answer each with one JSON object (or {"error":...}) on stdout;
             a line longer than 64 KiB, holding a NUL byte or giving a key or
             field twice is answered with an error
  --help     show this text
  --version  show the version

Exit status: 0 done, 1 a batch line failed, 2 usage error or refused field text,
3 stdin could not be read or stdout could not be written.
)";
static_assert(kMaxRequestLine == 64 * 1024, "the help text and the manual page say 64 KiB");

struct Options {
    bool lenient = false;
    bool record = false;
    bool json = false;
    bool batch = false;
    bool help = false;
    bool version = false;
    std::vector<std::string_view> operands;
};

/// A command line that cannot be run; the message goes to stderr with the usage.
struct UsageError {
    std::string message;
};

Options ParseOptions(std::span<const std::string> args) {
    Options options;
    for (const std::string& arg : args) {
        if (!arg.starts_with("--")) {
            options.operands.push_back(arg);
        } else if (arg == "--lenient") {
            options.lenient = true;
        } else if (arg == "--record") {
            options.record = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--batch") {
            options.batch = true;
        } else if (arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else {
            throw UsageError{"unknown option " + Quoted(arg)};
        }
    }
    return options;
}

SignatureRequest ParseRequest(const Options& options) {
    if (options.operands.empty()) {
        throw UsageError{"no TAB given"};
    }
    SignatureRequest request{.layout = FindLayoutByName(options.operands.front()),
                             .texts = {},
                             .lenient = options.lenient};
    if (request.layout == nullptr) {
        throw UsageError{"unknown tab " + Quoted(std::string(options.operands.front()))};
    }
    for (const std::string_view operand : std::span(options.operands).subspan(1)) {
        const std::size_t equals = operand.find('=');
        const FieldRule* rule = equals == std::string_view::npos
                                    ? nullptr
                                    : FindField(*request.layout, operand.substr(0, equals));
        if (rule == nullptr) {
            throw UsageError{"unknown field " + Quoted(std::string(operand.substr(0, equals))) +
                             " for " + std::string(request.layout->name)};
        }
        for (const auto& given : request.texts) {
            if (given.first == rule) {
                throw UsageError{"field " + std::string(rule->name) + " given twice"};
            }
        }
        request.texts.emplace_back(rule, std::string(operand.substr(equals + 1)));
    }
    return request;
}

int RunSingle(const Options& options, std::ostream& out, std::ostream& err) {
    const auto outcome = ComputeSignature(ParseRequest(options));
    if (const auto* refusal = std::get_if<StrictRefusal>(&outcome)) {
        err << kProgram << ": " << refusal->message << '\n';
        return kExitUsage;
    }
    const SignatureResult& result = std::get<SignatureResult>(outcome);
    for (const std::string& reset : DescribeResets(result)) {
        err << kProgram << ": " << reset << '\n';
    }
    if (options.json) {
        out << FormatJson(result) << '\n';
    } else {
        out << FormatSignatureLine(result) << '\n';
        if (options.record) {
            out << FormatRecordBytes(result) << '\n';
        }
    }
    return kExitOk;
}

int Run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
    if (options.help) {
        out << kUsage << kHelp;
        return kExitOk;
    }
    if (options.version) {
        out << kProgram << ' ' << KVX_VERSION << '\n';
        return kExitOk;
    }
    if (options.batch) {
        if (!options.operands.empty() || options.record || options.json) {
            throw UsageError{"--batch takes its requests from stdin and no other arguments"};
        }
        return RunBatch(in, out, options.lenient);
    }
    if (options.record && options.json) {
        throw UsageError{"--json already holds the record; drop --record"};
    }
    return RunSingle(options, out, err);
}

void ReportStreamFailure(std::ostream& err, std::string_view what) {
    // errno was cleared when the run began, so a value here comes from the failed read or write.
    const int error = errno;
    err << kProgram << ": cannot " << what;
    if (error != 0) {
        err << ": " << std::strerror(error);
    }
    err << '\n';
}

/// The run's status, unless stdout failed (a full disk, a closed descriptor, a reader that went
/// away) or stdin could not be read: then scripts must not take the run for done.
int CheckStreams(std::istream& in, std::ostream& out, std::ostream& err, int status) {
    out.flush();
    if (!out) {
        ReportStreamFailure(err, "write standard output");
        return kExitStreamFailed;
    }
    if (in.bad()) {
        ReportStreamFailure(err, "read standard input");
        return kExitStreamFailed;
    }
    return status;
}

int RunOrReportUsage(std::span<const std::string> args, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    try {
        return Run(ParseOptions(args), in, out, err);
    } catch (const UsageError& error) {
        err << kProgram << ": " << error.message << '\n' << kUsage;
        return kExitUsage;
    }
}

} // namespace

int RunCommandLine(std::span<const std::string> args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    errno = 0;
    const int status = RunOrReportUsage(args, in, out, err);
    return CheckStreams(in, out, err, status);
}
