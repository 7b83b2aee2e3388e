/*
 * Carries the bus command from its arguments to an exit status. RunBusCommand starts a Qt core
 * application, reads the language setting and has ReadRequest turn the options into a BusRequest.
 * Run reads the file and plans its writes before it opens the bus, so an unreadable file ends the
 * command with the device untouched. A read request makes one read-back, while Write reads the
 * device before writing, after writing, and again after storing or resetting. Problems travel as
 * exceptions to RunBusCommand, which prints them to stderr and returns 2.
 */
#include "BusCommand.h"

#include "commissioning/DeviceReport.h"
#include "common/Exception.h"
#include "common/PrintableText.h"
#include "dcf/DcfFile.h"
#include "dcf/DcfInteger.h"
#include "i18n/ApplyLanguage.h"
#include "platform/CanBusAccess.h"
#include "settings/BusSettings.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: kvx-crc --bus PLUGIN:INTERFACE --node N [--bitrate BIT/S] --read FILE\n"
    "       kvx-crc --bus PLUGIN:INTERFACE --node N [--bitrate BIT/S] --write FILE --yes "
    "[--store] [--reset]";

/// A request the command line does not make; the usage follows its message.
class UsageError final : public Exception {
public:
    using Exception::Exception;
};

enum class BusAction { Read, Write };

// The options as ReadRequest leaves them; once it returns, bus and file are set and node is at
// least 1. Only Write looks at confirmed, store and reset, so they have no effect on a read.
struct BusRequest {
    CanBusAddress bus;
    int node = 0;
    // Empty when --bitrate is absent, and handed to OpenCanBus that way.
    std::optional<int> bitRate;
    BusAction action = BusAction::Read;
    std::filesystem::path file;
    bool confirmed = false;
    bool store = false;
    bool reset = false;
};

/// A whole number within the range, as the command line gives it.
std::optional<int> Number(const char* text, int low, int high) {
    const DcfInteger number = ParseDcfInteger(text, std::nullopt);
    // The range is checked before the cast to int, so an oversized number is turned down rather
    // than cut short: with 1 to 127, "200" gives nullopt.
    if (number.error != DcfIntegerError::None || number.value < low || number.value > high) {
        return std::nullopt;
    }
    return static_cast<int>(number.value);
}

/// Raises Exception with the usage where the arguments are not a request.
BusRequest ReadRequest(std::span<char*> arguments) {
    BusRequest request;
    bool hasBus = false;
    bool hasFile = false;
    // Moves the caller's index onto the value, so the loop does not take it for an option. For
    // "--node 5" at position 0, the index becomes 1 and the loop goes on at 2.
    const auto value = [&](std::size_t& at) -> const char* {
        if (at + 1 >= arguments.size()) {
            throw UsageError(std::string(arguments[at]) + " needs a value");
        }
        return arguments[++at];
    };
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string_view option = arguments[at];
        if (option == "--bus") {
            const auto address = ParseCanBusAddress(value(at));
            if (!address) {
                // The index already stands on the value here, so the message quotes the malformed
                // address and not "--bus".
                throw UsageError(Say(Message::CanBusAddressMalformed, kEnglish, {arguments[at]}));
            }
            request.bus = *address;
            hasBus = true;
        } else if (option == "--node") {
            const auto node = Number(value(at), 1, kNodeIdMax);
            if (!node) {
                throw UsageError("--node takes a node-ID from 1 to 127");
            }
            request.node = *node;
        } else if (option == "--bitrate") {
            request.bitRate = Number(value(at), 1, kBitRateMax);
            if (!request.bitRate) {
                throw UsageError("--bitrate takes the bit rate in bit/s, such as 250000");
            }
        } else if ((option == "--read" || option == "--write") && !hasFile) {
            // Reached once per command line: after the first --read or --write, hasFile sends
            // another one to the final branch, which raises UsageError.
            request.action = option == "--read" ? BusAction::Read : BusAction::Write;
            request.file = value(at);
            hasFile = true;
        } else if (option == "--yes") {
            request.confirmed = true;
        } else if (option == "--store") {
            request.store = true;
        } else if (option == "--reset") {
            request.reset = true;
        } else {
            throw UsageError("unknown option " + std::string(option));
        }
    }
    // Node 0 can only mean that --node was not given, because Number accepts nothing below 1.
    if (!hasBus || request.node == 0 || !hasFile) {
        throw UsageError("--bus, --node and --read or --write are needed");
    }
    return request;
}

DcfDocument ReadFileOf(const BusRequest& request, Language language) {
    DcfFileSections read = ReadDcfFileSections(request.file, EveryProfileInterest());
    if (!read.document) {
        throw Exception(Say(Message::CannotRead, language,
                            {EscapedText(request.file.string()),
                             DescribeFileProblem(read.file.problem, language)}));
    }
    // Moved explicitly, since a member of a local object would otherwise be copied into the
    // result.
    return std::move(*read.document);
}

void Print(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        // Lines are escaped here, at the last step before stdout, so callers pass them on as they
        // are.
        std::printf("%s\n", EscapedText(line).c_str());
    }
}

void Print(const std::string& line) {
    Print(std::vector<std::string>{line});
}

std::string Now() {
    return QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
}

/// Reads the device back and prints it under its title; raises Exception where the node is
/// silent.
DeviceReadBack ReadBack(NodeAccess& node, const BusRequest& request, const DcfDocument& document,
                        const DcfFilePlan& plan, const DcfProfile& profile, Language language) {
    const DeviceReadBack readBack = ReadDevice(node, document, plan.checks, profile, language);
    if (!readBack.NodeAnswered()) {
        throw Exception(
            Say(Message::NodeSilent, language, {std::to_string(request.node), request.bus.Text()}));
    }
    Print(Say(Message::ReadBackTitle, language,
              {std::to_string(request.node), request.bus.Text(), Now()}));
    Print(ReadBackLines(readBack, language));
    return readBack;
}

// Returns 1 for a refused identity or write and 2 for a missing --yes; otherwise the last value of
// holds decides between 0 and 1.
int Write(NodeAccess& node, const BusRequest& request, const DcfDocument& document,
          const DcfFilePlan& plan, const DcfProfile& profile, Language language) {
    // Checked before the first device access: a plan without writes ends with its own refusal as
    // the error.
    if (plan.writes.empty()) {
        throw Exception(plan.refusal);
    }
    const DeviceReadBack before = ReadBack(node, request, document, plan, profile, language);
    // Compares nothing itself: a non-empty text from IdentityRefusal stops the command before
    // anything is written, even when --yes was given.
    if (const std::string refusal = IdentityRefusal(before, language); !refusal.empty()) {
        std::fprintf(stderr, "kvx-crc: %s\n",
                     EscapedText(Say(Message::WriteRefusedIdentity, language,
                                     {std::to_string(request.node), refusal}))
                         .c_str());
        return 1;
    }
    Print(ConfirmationLines(request.node, before, plan.writes.size(), language));
    // Comes after the read-back and the confirmation lines, so a run without --yes still shows
    // what the device holds and what would be written.
    if (!request.confirmed) {
        std::fprintf(stderr, "kvx-crc: %s\n", Say(Message::WriteNeedsYes, language).c_str());
        return 2;
    }
    const DeviceWriteResult result = WritePlan(node, plan.writes);
    Print(WriteResultText(result, plan.writes, language));
    Print(Say(Message::DeviceHoldsNow, language));
    bool holds = ReadBack(node, request, document, plan, profile, language).HoldsFile();
    // Tested after the second read-back, so the user sees what the device holds after a refused
    // write, but before storing and resetting, which are then skipped.
    if (result.refusal) {
        return 1;
    }
    if (request.store) {
        const std::optional<SdoFailure> refused = StoreConfiguration(node);
        Print(refused ? Say(Message::StoreRefused, language, {SdoFailureText(*refused, language)})
                      : Say(Message::StoreDone, language));
        // A refused store skips the read-back.
        holds = !refused && ReadBack(node, request, document, plan, profile, language).HoldsFile();
    }
    if (request.reset) {
        const bool started = ResetNode(node);
        Print(Say(started ? Message::ResetDone : Message::ResetSilent, language));
        // A node that did not restart is not read: ReadBack would throw for a silent node, and the
        // status would be 2 instead of 1.
        holds = started && ReadBack(node, request, document, plan, profile, language).HoldsFile();
    }
    return holds ? 0 : 1;
}

int Run(const BusRequest& request, Language language) {
    const DcfDocument document = ReadFileOf(request, language);
    const DcfProfile& profile = *FittingProfile(document).profile;
    const DcfFilePlan plan = PlanFile(document, profile, request.node, language);
    const std::unique_ptr<CanBus> bus = OpenCanBus(request.bus, request.bitRate, language);
    // Uses the bus by reference, so it is declared after it and destroyed first. Dereferencing the
    // node-ID relies on the range check in ReadRequest.
    NodeAccess node(*bus, *NodeId::Of(request.node));
    if (request.action == BusAction::Write) {
        return Write(node, request, document, plan, profile, language);
    }
    const DeviceReadBack readBack = ReadBack(node, request, document, plan, profile, language);
    return readBack.HoldsFile() ? 0 : 1;
}

} // namespace

bool IsBusRequest(int argc, char* argv[]) {
    if (argc < 2) {
        return false;
    }
    // Only the first argument counts, so "--yes --bus ..." is not a bus request, although
    // ReadRequest takes the options in any order.
    const std::string_view first = argv[1];
    return first == "--bus" || first == "--node" || first == "--bitrate" || first == "--read" ||
           first == "--write";
}

int RunBusCommand(int argc, char* argv[]) {
    // Qt sees the program name alone, and the variable must outlive the application, which keeps a
    // reference to it.
    int qtArgc = 1;
    QCoreApplication application(qtArgc, argv);
    // The CAN plugins report each connection; the command says what matters.
    QLoggingCategory::setFilterRules("qt.canbus.*.info=false\nqt.canbus.*.debug=false");
    const Language language =
        LanguageOf(ValidLanguageIndex(ReadSettingsFile(SettingsFilePath()).languageIndex));
    try {
        const int status = Run(
            ReadRequest(std::span<char*>(argv + 1, static_cast<std::size_t>(argc - 1))), language);
        // Output that could not be written turns any status into 2, so a script does not read
        // success from a lost report.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? status : 2;
    } catch (const UsageError& error) {
        // UsageError derives from Exception, so this handler has to stand first for the usage to
        // be printed.
        std::fprintf(stderr, "kvx-crc: %s\n%s\n", EscapedText(error.Message()).c_str(), kUsage);
        return 2;
    } catch (const Exception& error) {
        // Flushes the lines printed so far, so that they come out ahead of the error.
        std::fflush(stdout);
        std::fprintf(stderr, "kvx-crc: %s\n", EscapedText(error.Message()).c_str());
        return 2;
    }
}
