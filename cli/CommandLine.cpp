/*
 * Turns an argument list into one run of the program and its exit status. Arguments are first
 * sorted into options and operands without judging how they combine; Run then picks the command by
 * the first operand, and a parser for that command refuses what does not belong to it and builds
 * the command's own structure. A refusal travels as a UsageError to RunOrReportUsage, which prints
 * it with the usage text. Last, the standard streams are tested, and a failed one overrides
 * whatever status the command returned. Options holds views of the argument strings, so these must
 * outlive the run.
 */
#include "CommandLine.h"

#include "Batch.h"
#include "CommandLineOptions.h"
#include "DcfCommands.h"
#include "JsonText.h"
#include "NetworkCommand.h"
#include "PlanCommand.h"
#include "ResultText.h"
#include "common/IniText.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfInteger.h"
#include "signature/AcceptedValuesText.h"
#include "signature/NumberText.h"
#include "signature/ObjectDictionary.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// Printed on stderr after every usage error as well as at the top of the help, so it holds the
// command forms only and leaves the explanations to the texts below.
constexpr std::string_view kUsage =
    "usage: kvx-crc-cli [--lenient] [--record | --json] TAB [FIELD=TEXT]...\n"
    "       kvx-crc-cli --batch [--lenient]\n"
    "       kvx-crc-cli check FILE [--profile P] [--node-id N] [--json]\n"
    "                         [--require-all]\n"
    "       kvx-crc-cli sign FILE [--profile P] [-o OUT] [--node-id N]\n"
    "       kvx-crc-cli plan FILE [--profile P] [--node-id N] [--json]\n"
    "       kvx-crc-cli concise FILE -o NODE.bin [--all] [--profile P] [--node-id N]\n"
    "       kvx-crc-cli concise --check NODE.bin FILE [--profile P] [--node-id N]\n"
    "       kvx-crc-cli network FILE|FOLDER... [--profile [FILE=]P]\n"
    "                         [--node-id FILE=N]... [--json | --concise FOLDER]\n";
// Ends in a colon and a line end because Run prints TabsHelp() directly behind it.
constexpr std::string_view kIntroduction = R"(
Computes the CANopen Safety configuration signatures of the KVX sensor, with the
same rules as the window.

TAB and its FIELDs (in any case), with the values each accepts (a field not
given keeps the window's start-up text):
)";
// Number ranges and rules are spelt out by hand here, unlike the tabs and profiles, which are
// listed from their tables: a change of behaviour has to be repeated in this text.
constexpr std::string_view kHelp =
    R"(TEXT is decimal with an optional sign, or hexadecimal after 0x. By default the
whole text must be that one number, within the field's range (-2147483648 to
2147483647, or 0 to 4294967295 for preset) and a value the field accepts.

FILE is a device configuration file (DCF, or EDS) as CANopen configuration tools
write it. check lists, for each signature, the value the file stores, the value
computed from the file's parameters and a verdict: ok, mismatch, absent (no
stored value and none of its parameters in the file), refused (a value the
device does not accept) or incomplete (parameters missing, also those of a
stored signature, which is always judged). sign writes the
computed signatures into the file, or into OUT, changing nothing else, and
lists what it changed; it writes nothing when a signature cannot be computed.
--node-id N replaces the file's NodeID ([DeviceComissioning], or the section
spelt [DeviceCommissioning]) in $NODEID formulas; N is decimal or 0x
hexadecimal (5, 0x7F), never with a leading zero (010: decimal or octal?).
--require-all makes check fail when a signature is absent too, for a build that
expects all four. A value or stored signature the master does not write
(AccessType ro or const, ObjFlags set), a section or key given twice, an entry
given both in a compact array and in its own section, a sum other than $NODEID
plus or minus one number, or a compact array's empty value or unreadable
NrOfEntries is refused.

)";
// Kept apart from kHelp so that the profile list, generated by ProfilesHelp, can stand between the
// two.
constexpr std::string_view kHelpAfterProfiles =
    R"(Under cia304, SRDO n (1 to 64) has its parameters in 1300h+n, its mapping in
1380h+n and its signature in 13FFh sub-index n; each one the file configures is
judged by the ranges every such device accepts. check also reports 13FEh
(configuration valid), which sign never writes: it is set to 0xA5 last, as plan
shows. --require-all then also fails when the file configures no SRDO.

plan prints the writes that take a device from any configuration to FILE's, in
the order a CANopen Safety device accepts them (in PRE-OPERATIONAL: each SRDO
in use off, its mapping cleared, written and counted, its parameters, on and
signed; then the device's own safety parameters and their signatures; 13FEh =
0xA5 last), each with why it stands there, for typing into a master tool. The
profile is the file's own, as network chooses it, unless --profile is given. A
file whose signatures are not all right gets no plan: the reason, exit 1.
concise writes the plan as a concise DCF (CiA 302-3: a u32 count of entries,
then per entry u16 index, u8 sub-index, u32 size and the data, little endian)
for a master to download, as sign writes a file ("-o -": standard output);
--all puts the file's other values a master downloads ahead of it (each PDO
made not valid, its mapping cleared, written and counted, then its COB-ID).
concise --check lists the writes of a concise DCF (of any tool) and says
whether they configure FILE's safety configuration in an order a device
accepts, ending with 13FEh = 0xA5; a malformed one is refused with the byte
offset of its fault, exit 2.

network checks a CANopen Safety network at once: each file (a folder's .dcf and
.eds files) as check does, by the sensor's profile where the file names the
sensor or keeps its signatures with its objects and cia304 otherwise, and then
what ties the nodes together: node-IDs unique, one bit rate, 13FEh 0xA5 where
SRDOs are used, each SRDO COB-ID sent by one node only, each received SRDO sent
by exactly one other node with the same COB-IDs and mapped length and a refresh
time below the receiver's safeguard cycle time, and no SRDO COB-ID used by a
PDO, emergency, SYNC, TIME or SDO of any node. A file in a folder that
configures no node (a device description) is passed over with a note. The last
line says whether all is right, and else what is not. --node-id FILE=N and
--profile FILE=P set one file's own: FILE with a folder part is that file
however its path is spelt, a bare name the one file of that name. A file given
twice, under any name, is refused; a symbolic link in a folder is read as the
file it leads to. --concise FOLDER writes, for a network that is right, each
node's concise DCF into FOLDER as NAME.bin and prints the master's [1F22subN]
entries (N the node-ID) that name them, to paste into the master's DCF.

)";
// The numbers repeat the values of the kExit constants and have to be kept in step with them by
// hand.
constexpr std::string_view kExitStatusHelp = R"(
Exit status: 0 done, 1 a batch line failed, or check found a signature wrong, or
sign could not sign, 2 usage error, refused field text, or a FILE that cannot be
read or written or is not a device configuration file, 3 stdin could not be
read or stdout could not be written.
)";
static_assert(kMaxRequestLine == 64 * 1024, "the help text and the manual page say 64 KiB");

// What the command line said, before anyone has asked whether it makes sense for the command. A
// flag only records that its option was given; each command's parser has to refuse the ones it
// does not take, or they would be ignored silently.
struct Options {
    bool lenient = false;
    bool record = false;
    bool json = false;
    bool batch = false;
    bool help = false;
    bool version = false;
    bool requireAll = false;
    /// concise --check
    bool check = false;
    /// concise --all
    bool all = false;
    /// network --concise FOLDER
    std::optional<std::string_view> conciseFolder;
    /// --node-id N as typed: check and sign read it, network refuses it for FILE=N.
    std::optional<std::string_view> nodeId;
    // Null means that no plain --profile P was given. check and sign then use the sensor's
    // profile, while plan, concise and network get the null handed on.
    const DcfProfile* profile = nullptr;
    /// network: FILE=P and FILE=N.
    std::vector<std::pair<std::string_view, const DcfProfile*>> fileProfiles;
    // The numbers are already parsed and within 1 to 127, unlike nodeId, which is still text.
    std::vector<std::pair<std::string_view, int>> fileNodeIds;
    // Unset and empty differ here: concise insists that -o was given, but does not look at the
    // text.
    std::optional<std::string_view> output;
    // The first is the command word or a TAB, and the rest are its arguments; the size checks
    // below therefore count the command word too.
    std::vector<std::string_view> operands;
};

/// A command line that cannot be run; the message goes to stderr with the usage.
struct UsageError {
    std::string message;
};

/// Every profile that --profile chooses, with what it reads.
std::string ProfilesHelp() {
    std::string help = "--profile P chooses what check, sign, plan and concise read:\n";
    for (const DcfProfile& profile : DcfProfiles) {
        std::string name(profile.name);
        // Pads the name to a column of 8. A longer name would be cut to 8 characters rather than
        // push the summary to the right, so the width must grow with the longest name.
        name.resize(8, ' ');
        help += "  " + name + std::string(profile.summary) + "\n";
    }
    return help;
}

/// Every tab with the object that takes its signature, and its fields with what they accept.
std::string TabsHelp() {
    std::string help;
    for (const SignatureLayout& layout : SignatureLayouts) {
        // HexText puts "0x" in front, which substr(2) drops because the help writes objects with a
        // trailing h: 0x13FF becomes 13FFh.
        help += "  " + std::string(layout.name) + " (object " +
                HexText(layout.stored.index, 4).substr(2) + "h, sub-index " +
                std::to_string(layout.stored.sub) + ")\n";
        for (const FieldRule& rule : layout.fields) {
            std::string name(rule.name);
            // As with the profiles, a name longer than the column would lose its end, and the help
            // would show a field that cannot be typed that way.
            name.resize(20, ' ');
            help += "    " + name + DescribeAcceptedValues(rule) + "\n";
        }
    }
    return help;
}

/// Whether the number starts with a zero and another digit: octal to a configuration file, decimal
/// to most people who type it.
bool LeadingZero(std::string_view text) {
    // One plus sign is passed over so that "+010" is caught like "010". A minus needs no such
    // care, since a negative node-ID is out of range however it is read.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    // "010" and "00" count, while "0" has no second character and "0x7F" has a letter there.
    return text.size() > 1 && text[0] == '0' && text[1] >= '0' && text[1] <= '9';
}

/// A node-ID written as the file writes numbers, decimal or 0x hexadecimal; a leading zero is
/// refused as ambiguous.
int ParseNodeId(std::string_view text) {
    // Has to come before the parsing: 010 is 8 as octal and 10 as decimal, both legal node-IDs, so
    // the range test below could not notice a misreading.
    if (LeadingZero(text)) {
        throw UsageError{"--node-id " + Quoted(text) +
                         " is ambiguous: decimal, or octal as in a file? Write it without the "
                         "leading zero, or as 0x hexadecimal"};
    }
    const DcfInteger nodeId = ParseDcfInteger(text, std::nullopt);
    // The error is looked at first, since the value counts only when there is none.
    if (nodeId.error != DcfIntegerError::None || nodeId.value < 1 || nodeId.value > kNodeIdMax) {
        throw UsageError{"--node-id takes a node-ID from 1 to 127, not " + Quoted(text)};
    }
    // The range test above has limited the value to a node-ID, so narrowing it to int loses
    // nothing.
    return static_cast<int>(nodeId.value);
}

// Throws rather than return null, so that a null profile in Options keeps its one meaning, "not
// given".
const DcfProfile* ParseProfile(std::string_view text) {
    const DcfProfile* profile = FindDcfProfile(text);
    if (profile == nullptr) {
        throw UsageError{"--profile takes " + DcfProfileNames() + ", not " + Quoted(text)};
    }
    return profile;
}

/// The argument after an option that takes one.
std::string_view ValueOf(std::span<const std::string> args, std::size_t& at) {
    // `at` is the option's own index. It is moved onto the value, which keeps the loop in
    // ParseOptions from reading the value again as an argument of its own. The value is not
    // checked for a leading dash: "-o --json" names an output called --json.
    if (at + 1 >= args.size()) {
        throw UsageError{args[at] + " needs a value"};
    }
    return args[++at];
}

/// --node-id N, or FILE=N for one file of a network.
void ParseNodeIdOption(std::string_view text, Options& options) {
    // The last "=" divides, because a file name may hold one but a node-ID cannot: "a=b.dcf=5"
    // sets node-ID 5 for a=b.dcf.
    const std::size_t equals = text.rfind('=');
    if (equals == std::string_view::npos) {
        // Left unparsed, so that network can answer a plain N with the form it expects instead of
        // a complaint about the number. Given twice, the later one counts.
        options.nodeId = text;
    } else {
        // Each FILE=N is added to the list, even for a file already in it; nothing is replaced or
        // compared here.
        options.fileNodeIds.emplace_back(text.substr(0, equals),
                                         ParseNodeId(text.substr(equals + 1)));
    }
}

/// --profile P, or FILE=P for one file of a network.
void ParseProfileOption(std::string_view text, Options& options) {
    // Divided at the last "=" for the same reason as a node-ID. Both forms look the profile up at
    // once, so a misspelt name is refused before it is known which command runs.
    const std::size_t equals = text.rfind('=');
    if (equals == std::string_view::npos) {
        options.profile = ParseProfile(text);
    } else {
        options.fileProfiles.emplace_back(text.substr(0, equals),
                                          ParseProfile(text.substr(equals + 1)));
    }
}

// Only stores: a repeated flag changes nothing, and a repeated plain value replaces the earlier
// one. Whether options fit together is left to Run and the command parsers, because the command
// word may still follow. `value` is empty for an option that takes none.
void ApplyOption(OptionId id, std::string_view value, Options& options) {
    switch (id) {
    case OptionId::Lenient:
        options.lenient = true;
        break;
    case OptionId::Record:
        options.record = true;
        break;
    case OptionId::Json:
        options.json = true;
        break;
    case OptionId::Batch:
        options.batch = true;
        break;
    case OptionId::Profile:
        ParseProfileOption(value, options);
        break;
    case OptionId::NodeId:
        ParseNodeIdOption(value, options);
        break;
    case OptionId::Output:
        options.output = value;
        break;
    case OptionId::RequireAll:
        options.requireAll = true;
        break;
    case OptionId::All:
        options.all = true;
        break;
    case OptionId::Check:
        options.check = true;
        break;
    case OptionId::Concise:
        options.conciseFolder = value;
        break;
    case OptionId::Help:
        options.help = true;
        break;
    case OptionId::Version:
        options.version = true;
        break;
    // Nothing to store: ParseOptions acts on the id that ReadOption returns.
    case OptionId::EndOfOptions:
        break;
    }
}

/// Whether the argument is meant as an option: "-" alone names standard input or output.
bool LooksLikeOption(std::string_view arg) {
    // An empty argument is no option either and ends up among the operands.
    return arg.size() > 1 && arg.starts_with('-');
}

/// Reads the option at args[at], and its value: after "=" in "--name=VALUE", else the next
/// argument, which is taken as it is ("-o -").
const OptionDescription& ReadOption(std::span<const std::string> args, std::size_t& at,
                                    Options& options) {
    const std::string_view arg = args[at];
    // Only a long option may carry its value after "=". A short one is looked up with all its
    // characters, "=" included.
    const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    // Without an "=", `equals` is npos and substr gives the whole argument.
    const OptionDescription* option = FindOption(arg.substr(0, equals));
    // An option that takes no value is refused when it is given one, as in "--json=1", and the
    // message then quotes the whole argument.
    if (option == nullptr || (equals != std::string_view::npos && option->value.empty())) {
        throw UsageError{"unknown option " + Quoted(arg)};
    }
    std::string_view value;
    if (!option->value.empty()) {
        // The first "=" ends the option's name and later ones stay in the value:
        // "--node-id=a=b.dcf=5" gives "a=b.dcf=5", which ParseNodeIdOption then divides at its
        // last "=". "--name=" gives an empty value and does not take the next argument.
        value = equals != std::string_view::npos ? arg.substr(equals + 1) : ValueOf(args, at);
    }
    ApplyOption(option->id, value, options);
    return *option;
}

// Options and operands may come in any order. Once the end of options has been read, everything
// after it is an operand, so a file whose name starts with a dash can be given.
Options ParseOptions(std::span<const std::string> args) {
    Options options;
    bool optionsEnded = false;
    // ReadOption may move `at` one further, past an option's value.
    for (std::size_t at = 0; at < args.size(); ++at) {
        if (optionsEnded || !LooksLikeOption(args[at])) {
            options.operands.push_back(args[at]);
        } else {
            optionsEnded = ReadOption(args, at, options).id == OptionId::EndOfOptions;
        }
    }
    return options;
}

/// The tab's field of the name, in any case: the window shows "COB-ID1" where the command line
/// names it cob-id1.
const FieldRule* FieldNamed(const SignatureLayout& layout, std::string_view name) {
    const auto named = std::ranges::find_if(
        layout.fields, [name](const FieldRule& rule) { return SameName(rule.name, name); });
    // Points into the layout's own fields, so the same field gives the same pointer however its
    // name was typed; ParseRequest relies on this to find duplicates.
    return named == layout.fields.end() ? nullptr : &*named;
}

// Builds the request for a single signature. Its texts are views of the arguments, and fields not
// given are simply left out of it.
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
        // The first "=" ends the field's name. If there is none, the whole operand is taken as the
        // name, so that a wrong name is reported as such before the missing value is.
        const std::size_t equals = operand.find('=');
        const std::string name(operand.substr(0, equals));
        const FieldRule* rule = FieldNamed(*request.layout, name);
        if (rule == nullptr) {
            throw UsageError{"unknown field " + Quoted(name) + " for " +
                             std::string(request.layout->name)};
        }
        if (equals == std::string_view::npos) {
            throw UsageError{"field " + Quoted(name) + " has no value: write " +
                             std::string(rule->name) + "=VALUE, without blanks"};
        }
        // Compares the rules and not the typed names, so "COB-ID1=1 cob-id1=2" counts as the same
        // field given twice.
        for (const auto& given : request.texts) {
            if (given.first == rule) {
                throw UsageError{"field " + std::string(rule->name) + " given twice"};
            }
        }
        // "FIELD=" passes on an empty text, which is not the same as leaving the field out.
        request.texts.emplace_back(rule, operand.substr(equals + 1));
    }
    return request;
}

// Only the result goes to stdout. Refusals and notes go to stderr, so a script can read stdout as
// it stands.
int RunSingle(const Options& options, std::ostream& out, std::ostream& err) {
    const auto outcome = ComputeSignature(ParseRequest(options));
    if (const auto* refusal = std::get_if<StrictRefusal>(&outcome)) {
        err << kProgram << ": " << refusal->message << '\n';
        return kExitUsage;
    }
    const SignatureResult& result = std::get<SignatureResult>(outcome);
    // Values that were reset are reported but do not fail the run: the result still follows and
    // the status stays that of success.
    for (const std::string& reset : DescribeResets(result)) {
        err << kProgram << ": " << reset << '\n';
    }
    if (options.json) {
        out << FormatJson(result) << '\n';
    } else {
        out << FormatSignatureLine(result) << '\n';
        // The record line belongs to the text form only; Run has already refused --record together
        // with --json, whose object holds the record.
        if (options.record) {
            out << FormatRecordBytes(result) << '\n';
        }
    }
    return kExitOk;
}

/// Arguments are UTF-8 on every system; a path made from a plain string would read them in the
/// code page on Windows.
std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

/// network FILE... with only the options that belong to it.
NetworkCommand ParseNetworkCommand(const Options& options) {
    // The command word is itself an operand, so two is the least that names a file or folder.
    if (options.operands.size() < 2) {
        throw UsageError{"network takes the nodes' files or a folder of them"};
    }
    // One plain number would give every file the same node-ID, though the nodes of a network must
    // each have their own.
    if (options.nodeId) {
        throw UsageError{"network takes --node-id FILE=N, one for each file it sets, not " +
                         Quoted(*options.nodeId)};
    }
    if (options.lenient || options.record || options.batch || options.output ||
        options.requireAll) {
        throw UsageError{"network takes --profile, --node-id FILE=N and --json only"};
    }
    NetworkCommand command;
    for (const std::string_view operand : std::span(options.operands).subspan(1)) {
        command.operands.push_back(PathFromUtf8(operand));
    }
    // May be null, and the profile is then chosen for each file.
    command.profile = options.profile;
    for (const auto& [file, profile] : options.fileProfiles) {
        command.fileProfiles.emplace_back(PathFromUtf8(file), profile);
    }
    for (const auto& [file, nodeId] : options.fileNodeIds) {
        command.fileNodeIds.emplace_back(PathFromUtf8(file), nodeId);
    }
    command.format = options.json ? CheckFormat::Json : CheckFormat::Text;
    if (options.conciseFolder) {
        // Both forms would write to stdout, and the entries to paste into the master's DCF exist
        // as text only.
        if (options.json) {
            throw UsageError{"network --concise prints the master's entries as text: drop --json"};
        }
        command.conciseFolder = PathFromUtf8(*options.conciseFolder);
    }
    return command;
}

/// plan FILE, concise FILE -o NODE.bin or concise --check NODE.bin FILE, with only the options
/// that belong to them.
PlanCommand ParsePlanCommand(const Options& options) {
    // Run comes here only when the first operand is plan or concise, so front() exists and is one
    // of the two.
    const std::string_view name = options.operands.front();
    const bool conciseCheck = name == "concise" && options.check;
    // --check is an option and not an operand: "concise --check NODE.bin FILE" leaves three
    // operands, while the other forms leave two.
    if (options.operands.size() != (conciseCheck ? 3u : 2u)) {
        throw UsageError{conciseCheck ? "concise --check takes NODE.bin and FILE"
                                      : std::string(name) + " takes one FILE"};
    }
    // --all is not tested for plan here, because Run has already refused it for anything but
    // concise.
    if (options.lenient || options.record || options.batch || options.requireAll ||
        !options.fileProfiles.empty() || !options.fileNodeIds.empty() ||
        (name == "plan" && (options.output || options.check)) ||
        (name == "concise" && options.json)) {
        throw UsageError{name == "plan"
                             ? "plan takes --profile, --node-id and --json only"
                             : "concise takes -o, --all, --check, --profile and --node-id only"};
    }
    if (name == "concise" && !conciseCheck && !options.output) {
        throw UsageError{"concise takes -o NODE.bin: where the concise DCF goes"};
    }
    if (conciseCheck && (options.output || options.all)) {
        throw UsageError{"concise --check takes NODE.bin, FILE, --profile and --node-id only"};
    }
    // FILE is the last operand in each form: the second for plan and for writing, the third for
    // concise --check. The values follow the order of PlanCommand's members. Without -o the output
    // path is empty, and only now is the node-ID's text parsed and perhaps refused.
    PlanCommand command{PathFromUtf8(options.operands.back()),
                        options.profile,
                        options.nodeId ? std::optional<int>(ParseNodeId(*options.nodeId))
                                       : std::nullopt,
                        options.json ? CheckFormat::Json : CheckFormat::Text,
                        PathFromUtf8(options.output.value_or("")),
                        {}};
    if (conciseCheck) {
        // With --check the concise DCF stands before FILE, directly after the command word.
        command.concise = PathFromUtf8(options.operands[1]);
    }
    command.all = options.all;
    return command;
}

/// check FILE or sign FILE, with only the options that belong to them.
std::optional<DcfCommand> ParseDcfCommand(const Options& options) {
    // network has been dispatched before this point, so a FILE= form still present belongs to a
    // command that cannot use it. This covers a single TAB and --batch as well as check and sign.
    if (!options.fileProfiles.empty() || !options.fileNodeIds.empty()) {
        throw UsageError{"--profile FILE=P and --node-id FILE=N belong to network"};
    }
    if (options.operands.empty() ||
        (options.operands.front() != "check" && options.operands.front() != "sign")) {
        // The run is for a TAB or --batch. Options that only the file commands read are refused
        // here, since neither of those looks at them and they would have no effect.
        if (options.nodeId || options.profile != nullptr || options.output || options.requireAll) {
            throw UsageError{"--profile, --node-id, --require-all and -o belong to check and sign"};
        }
        // Tells Run that this is neither check nor sign, so that it goes on to the batch and
        // single forms.
        return std::nullopt;
    }
    const bool check = options.operands.front() == "check";
    if (options.operands.size() != 2) {
        throw UsageError{std::string(options.operands.front()) + " takes one FILE"};
    }
    // --json and --require-all shape what check reports and -o says where sign writes, so each is
    // refused for the other command.
    if (options.lenient || options.record || options.batch || (check && options.output) ||
        (!check && (options.json || options.requireAll))) {
        throw UsageError{check ? "check takes --profile, --node-id, --json and --require-all only"
                               : "sign takes --profile, -o and --node-id only"};
    }
    return DcfCommand{PathFromUtf8(options.operands[1]),
                      options.profile != nullptr ? options.profile : &SensorProfile(),
                      options.nodeId ? std::optional<int>(ParseNodeId(*options.nodeId))
                                     : std::nullopt,
                      options.json ? CheckFormat::Json : CheckFormat::Text,
                      PathFromUtf8(options.output.value_or("")),
                      options.requireAll};
}

// The order of the tests matters: help and version come first, then options tied to one command,
// then the command words, and last what has no command word. By the time a TAB is looked for, the
// command words are all taken.
int Run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
    // Help and version win over combinations refused further down: "--help --record --json" prints
    // the help. A faulty single option, such as an unknown one, has already been refused by
    // ParseOptions.
    if (options.help) {
        out << kUsage << kIntroduction << TabsHelp() << kHelp << ProfilesHelp()
            << kHelpAfterProfiles << OptionsHelp() << kExitStatusHelp;
        return kExitOk;
    }
    if (options.version) {
        out << kProgram << ' ' << KVX_VERSION << '\n';
        return kExitOk;
    }
    // Tested once here, before the dispatch, so the other commands' parsers need not look for
    // these options: "sign FILE --all" ends here.
    if ((options.check || options.all) &&
        (options.operands.empty() || options.operands.front() != "concise")) {
        throw UsageError{"--check and --all belong to concise"};
    }
    if (options.conciseFolder &&
        (options.operands.empty() || options.operands.front() != "network")) {
        throw UsageError{"--concise FOLDER belongs to network"};
    }
    if (!options.operands.empty() && options.operands.front() == "network") {
        return RunNetwork(ParseNetworkCommand(options), out, err);
    }
    if (!options.operands.empty() && options.operands.front() == "plan") {
        return RunPlan(ParsePlanCommand(options), out, err);
    }
    if (!options.operands.empty() && options.operands.front() == "concise") {
        const PlanCommand command = ParsePlanCommand(options);
        // Both forms share one parser; --check decides whether the concise DCF is read and
        // compared or written.
        return options.check ? RunConciseCheck(command, out, err) : RunConcise(command, out, err);
    }
    if (const std::optional<DcfCommand> command = ParseDcfCommand(options)) {
        return options.operands.front() == "check" ? RunCheck(*command, out, err)
                                                   : RunSign(*command, out, err);
    }
    // Any operand is refused, because a TAB beside --batch would otherwise be dropped silently.
    // The options of check and sign were refused by ParseDcfCommand just before.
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

/// Why a standard stream failed, in the program's own words rather than the system's.
std::string_view StreamProblem(int error) {
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    // Not every system defines a quota error, hence the #ifdef. To the user a used-up quota comes
    // to the same as a full disk.
    case EDQUOT:
#endif
        return "the disk is full";
    case EBADF:
        return "it is closed";
    case EPIPE:
        return "the reader went away";
    case EISDIR:
        return "it is a folder";
    default:
        return "the system reported an error";
    }
}

// `what` completes the sentence "cannot ...". errno is copied before anything is written to err,
// because that writing may itself change it. A stream can also fail without setting errno, and
// then no reason is given.
void ReportStreamFailure(std::ostream& err, std::string_view what) {
    // errno was cleared when the run began, so a value here comes from the failed read or write.
    const int error = errno;
    err << kProgram << ": cannot " << what;
    if (error != 0) {
        err << ": " << StreamProblem(error);
    }
    err << '\n';
}

/// The run's status, unless stdout failed (a full disk, a closed descriptor, a reader that went
/// away) or stdin could not be read: then scripts must not take the run for done.
int CheckStreams(std::istream& in, std::ostream& out, std::ostream& err, int status) {
    // Flushed before the test: output still in the buffer has not met the disk or pipe yet, so a
    // failure may show only now.
    out.flush();
    if (!out) {
        ReportStreamFailure(err, "write standard output");
        return kExitStreamFailed;
    }
    // bad() and not fail(): reaching the end of the input is how a batch normally ends and must
    // not count as a failure. When both streams fail, only stdout is reported.
    if (in.bad()) {
        ReportStreamFailure(err, "read standard input");
        return kExitStreamFailed;
    }
    return status;
}

// The parsers throw before a command starts its work, so a usage error leaves stdout empty. Only
// UsageError is caught here; any other exception passes on to the caller.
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
    // Must come before the run: a value left from earlier would otherwise be given as the reason
    // for a stream's failure.
    errno = 0;
    const int status = RunOrReportUsage(args, in, out, err);
    // Done after usage errors too, so a failed stdout turns even their status into the one for
    // streams.
    return CheckStreams(in, out, err, status);
}
