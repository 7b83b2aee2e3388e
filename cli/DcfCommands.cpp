#include "DcfCommands.h"

#include "CommandLine.h"
#include "JsonText.h"
#include "common/PrintableText.h"
#include "dcf/DcfDeviceFacts.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfFile.h"
#include "dcf/DcfRewrite.h"
#include "dcf/DcfSigning.h"
#include "dcf/DcfSrdoCheck.h"
#include "signature/NumberText.h"
#include "signature/SrdoProfile.h"

#include <algorithm>
#include <cerrno>
#include <ostream>
#include <span>
#include <string>
#include <system_error>

namespace {

constexpr std::string_view kProgram = "kvx-crc-cli";

/// A file's name as its bytes, for JSON, which escapes them itself.
std::string FileName(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

/// A file's name in a message, escaped as values are.
std::string FileText(const std::filesystem::path& path) {
    constexpr bool kBackslashSeparates = std::filesystem::path::preferred_separator == '\\';
    return EscapedText(FileName(path), !kBackslashSeparates);
}

/// A configuration file as read, and which file the read saw.
struct ReadFile {
    FileStamp stamp;
    DcfDocument document;
    /// The SHA-256 digest of the file's bytes, where it was read in pieces to be checked.
    std::string sha256;

    FileAsRead AsRead() const { return {stamp, document.Text()}; }
};

/// How much of a file a command holds: the whole text to sign it, the kept sections to check it,
/// and their digest too for a record's facts.
enum class Holding { WholeText, KeptSections, KeptSectionsAndDigest };

/// The file, when it is a device configuration file; else nothing, and stderr says why. What
/// it gives twice is a warning there.
std::optional<ReadFile> Read(const std::filesystem::path& path, DcfProfile profile, Holding holding,
                             std::ostream& err) {
    std::optional<DcfDocument> document;
    FileBytes file;
    std::string sha256;
    if (holding == Holding::WholeText) {
        file = ReadDcfFile(path);
        if (file.outcome == ReadOutcome::Read) {
            document.emplace(std::move(file.bytes), InterestOf(profile));
        }
    } else {
        DcfFileSections sections = ReadDcfFileSections(
            path, InterestOf(profile),
            holding == Holding::KeptSectionsAndDigest ? DcfDigest::Sha256 : DcfDigest::None);
        file = std::move(sections.file);
        document = std::move(sections.document);
        sha256 = std::move(sections.sha256);
    }
    if (!document) {
        err << kProgram << ": cannot read " << FileText(path) << ": "
            << DescribeFileProblem(file.problem) << '\n';
        return std::nullopt;
    }
    if (!IsDeviceConfiguration(*document)) {
        err << kProgram << ": " << FileText(path)
            << " is not a device configuration file (no [FileInfo], [DeviceInfo] or object "
               "section)\n";
        return std::nullopt;
    }
    for (const std::string& warning : DcfWarnings(*document)) {
        err << kProgram << ": warning: " << FileText(path) << ": " << warning << '\n';
    }
    return ReadFile{file.stamp, std::move(*document), std::move(sha256)};
}

std::string SignatureOrNone(const std::optional<std::uint16_t>& signature) {
    return signature ? SignatureText(*signature) : "none";
}

std::string JsonSignature(const std::optional<std::uint16_t>& signature) {
    return signature ? Quoted(SignatureText(*signature)) : "null";
}

std::string CheckLine(const DcfSignatureCheck& check) {
    std::string name(check.name);
    name.resize(9, ' ');
    std::string line = name + EntryName(check.entry) + "  stored " + SignatureOrNone(check.stored) +
                       "  computed " + SignatureOrNone(check.computed) + "  " +
                       std::string(VerdictName(check.verdict));
    return check.message.empty() ? line : line + ": " + check.message;
}

/// "13FE", as the JSON output names an object.
std::string ObjectText(const ObjectEntry& entry) {
    return HexText(entry.index, 4).substr(2);
}

/// 13FEh's value in hexadecimal; a negative one, which no UNSIGNED8 holds, as written.
std::string ConfigurationValidText(std::int64_t value) {
    return value < 0 ? std::to_string(value) : HexText(value, 2);
}

/// What 13FEh says, on a line of its own after the SRDOs.
std::string ConfigurationValidLine(const DcfConfigurationValid& valid) {
    std::string line = EntryName(Srdo::kConfigurationValidEntry) + " (configuration valid): ";
    if (!valid.value) {
        return line + "none given";
    }
    line += ConfigurationValidText(*valid.value);
    return valid.Valid() ? line + ", valid"
                         : line + ", not valid: a device uses its SRDOs only once it holds " +
                               HexText(Srdo::kConfigurationValid, 2);
}

std::string ConfigurationValidJson(const DcfConfigurationValid& valid) {
    return R"({"object":)" + Quoted(ObjectText(Srdo::kConfigurationValidEntry)) + R"(,"sub":)" +
           std::to_string(Srdo::kConfigurationValidEntry.sub) + R"(,"value":)" +
           (valid.value ? Quoted(ConfigurationValidText(*valid.value)) : "null") + R"(,"valid":)" +
           (valid.Valid() ? "true" : "false") + "}";
}

/// {"VendorName":"Ombrix GmbH",...}: the keys as the file gives them.
std::string FactsJson(const std::vector<DcfFact>& facts) {
    std::string json = "{";
    for (const DcfFact& fact : facts) {
        json += (&fact == &facts.front() ? "" : ",") + Quoted(std::string(fact.key)) + ":" +
                Quoted(fact.value);
    }
    return json + "}";
}

/// Each parameter a signature of the sensor covers, with its value where the file gives one.
std::string ParametersJson(const DcfSignatureCheck& check) {
    std::string json = "[";
    for (std::size_t i = 0; i < check.layout->fields.size(); ++i) {
        const FieldRule& field = check.layout->fields[i];
        const auto& value = i < check.values.size() ? check.values[i] : std::nullopt;
        json += std::string(i == 0 ? "" : ",") + R"({"name":)" + Quoted(std::string(field.name)) +
                R"(,"object":)" + Quoted(ObjectText(field.entry)) + R"(,"sub":)" +
                std::to_string(field.entry.sub) + R"(,"value":)" +
                (value ? Quoted(HexText(*value)) : "null") + "}";
    }
    return json + "]";
}

std::string SignatureJson(const DcfSignatureCheck& check) {
    return R"({"name":)" + Quoted(check.name) + R"(,"object":)" + Quoted(ObjectText(check.entry)) +
           R"(,"sub":)" + std::to_string(check.entry.sub) + R"(,"stored":)" +
           JsonSignature(check.stored) + R"(,"computed":)" + JsonSignature(check.computed) +
           R"(,"status":)" + Quoted(VerdictName(check.verdict)) + R"(,"message":)" +
           (check.message.empty() ? "null" : Quoted(check.message)) +
           (check.layout != nullptr ? R"(,"parameters":)" + ParametersJson(check) : "") + "}";
}

/// What a commissioning record states of the file, for a build pipeline: the tool, the file and
/// its digest, the device and its node, each signature with its parameters and verdict, 13FEh.
std::string CheckJson(const DcfCommand& command, const ReadFile& read,
                      std::span<const DcfSignatureCheck> checks,
                      const DcfConfigurationValid& valid) {
    const DcfDeviceFacts facts = ReadDeviceFacts(read.document);
    const std::optional<int> nodeId = DcfNodeId(read.document, command.nodeId);
    std::string json = R"({"file":)" + Quoted(FileName(command.file)) + R"(,"tool":)" +
                       Quoted(std::string(kProgram) + " " + KVX_VERSION) + R"(,"sha256":)" +
                       Quoted(read.sha256) + R"(,"device":)" + FactsJson(facts.device) +
                       R"(,"node":)" + FactsJson(facts.commissioning) + R"(,"nodeId":)" +
                       (nodeId ? std::to_string(*nodeId) : "null") + R"(,"signatures":[)";
    for (const DcfSignatureCheck& check : checks) {
        json += (&check == &checks.front() ? "" : ",") + SignatureJson(check);
    }
    return json + R"(],"configurationValid":)" + ConfigurationValidJson(valid) + "}";
}

void PrintCheck(const DcfCommand& command, std::span<const DcfSignatureCheck> checks,
                const std::optional<DcfConfigurationValid>& valid, std::ostream& out) {
    out << FileText(command.file) << '\n';
    for (const DcfSignatureCheck& check : checks) {
        out << "  " << CheckLine(check) << '\n';
    }
    if (checks.empty()) {
        out << "  the file configures no SRDO\n";
    }
    const auto otherSrdo = [](const DcfSignatureCheck& check) {
        return check.otherDevice && check.entry.index == ObjectIndex::kSrdoSignatures;
    };
    if (command.profile == DcfProfile::Kvx && std::ranges::any_of(checks, otherSrdo)) {
        out << "  another CANopen Safety device's file? --profile cia304 checks its SRDOs\n";
    }
    if (valid) {
        out << "  " << ConfigurationValidLine(*valid) << '\n';
    }
}

/// Every signature right; with requireAll, also none absent and at least one checked.
bool AllRight(std::span<const DcfSignatureCheck> checks, bool requireAll) {
    if (requireAll && checks.empty()) {
        return false;
    }
    return std::ranges::all_of(checks, [requireAll](const DcfSignatureCheck& check) {
        return check.verdict == DcfVerdict::Ok ||
               (!requireAll && check.verdict == DcfVerdict::Absent);
    });
}

std::filesystem::perms PermissionsOf(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::perms permissions = std::filesystem::status(path, error).permissions();
    return error ? kNewDcfPermissions : permissions & std::filesystem::perms::all;
}

void ListChanges(const std::filesystem::path& target, const std::vector<DcfChange>& changes,
                 std::ostream& out) {
    for (const DcfChange& change : changes) {
        out << FileText(target) << ": " << change.entry;
        if (change.line > 0) {
            out << " (line " << change.line << ")";
        }
        out << ": " << (change.before.empty() ? "none" : PrintableText(change.before)) << " -> "
            << change.after << '\n';
    }
}

/// "-o -" and "-o /dev/stdout" mean standard output, where the text goes as it is.
bool IsStandardOutput(const std::filesystem::path& output) {
    return output == "-" || output == "/dev/stdout";
}

/// Whether -o names the file that was read: then the write is the file's own, and what was read
/// must still be there.
bool OntoItself(const DcfCommand& command) {
    std::error_code error;
    return std::filesystem::symlink_status(command.output, error).type() ==
               std::filesystem::file_type::regular &&
           std::filesystem::equivalent(command.output, command.file, error);
}

FileProblem WriteSigned(const DcfCommand& command, const ReadFile& read, const FileContent& text,
                        std::ostream& out) {
    if (command.output.empty() || OntoItself(command)) {
        return WriteDcfFile(command.file, text, read.AsRead());
    }
    if (IsStandardOutput(command.output)) {
        // A failure is told from errno, which the reading and checking may have left set.
        errno = 0;
        for (const std::string_view piece : text.Pieces()) {
            out << piece;
        }
        out << std::flush;
        return FileProblem::None;
    }
    return WriteDcfOutput(command.output, text, PermissionsOf(command.file));
}

} // namespace

int RunCheck(const DcfCommand& command, std::ostream& out, std::ostream& err) {
    const std::optional<ReadFile> read =
        Read(command.file, command.profile,
             command.json ? Holding::KeptSectionsAndDigest : Holding::KeptSections, err);
    if (!read) {
        return kExitUsage;
    }
    const std::vector<DcfSignatureCheck> checks =
        CheckProfile(read->document, command.profile, command.nodeId);
    const DcfConfigurationValid valid = ConfigurationValidOf(read->document, command.nodeId);
    if (command.json) {
        out << CheckJson(command, *read, checks, valid) << '\n';
    } else {
        // The SRDOs of any device: whether the device is told to use them is worth knowing beside.
        PrintCheck(command, checks,
                   command.profile == DcfProfile::Cia304 ? std::optional(valid) : std::nullopt,
                   out);
    }
    return AllRight(checks, command.requireAll) ? kExitOk : kExitBatchLineFailed;
}

int RunSign(const DcfCommand& command, std::ostream& out, std::ostream& err) {
    const std::optional<ReadFile> read =
        Read(command.file, command.profile, Holding::WholeText, err);
    if (!read) {
        return kExitUsage;
    }
    const DcfSigning signing =
        SignDcf(read->document, command.nodeId, MessageLanguage::English, command.profile);
    if (signing.outcome == DcfSigning::Outcome::Refused) {
        err << kProgram << ": " << FileText(command.file) << " is not signed: " << signing.message
            << '\n';
        return kExitBatchLineFailed;
    }
    const bool toStandardOutput = IsStandardOutput(command.output);
    const std::filesystem::path& target = command.output.empty() ? command.file : command.output;
    if (signing.outcome == DcfSigning::Outcome::AlreadyCorrect && command.output.empty()) {
        out << FileText(target)
            << (signing.nothingToSign
                    ? ": nothing to sign: the file configures none of the profile's signatures; "
                      "nothing written\n"
                    : ": the signatures are right; nothing written\n");
        return kExitOk;
    }
    const FileContent text = signing.outcome == DcfSigning::Outcome::Signed
                                 ? signing.text.Content()
                                 : FileContent(read->document.Text());
    if (const FileProblem problem = WriteSigned(command, *read, text, out);
        problem != FileProblem::None) {
        err << kProgram << ": cannot write " << FileText(target) << ": "
            << DescribeFileProblem(problem)
            << (problem == FileProblem::PartlyWritten ? "\n" : "; nothing was written\n");
        return kExitUsage;
    }
    if (toStandardOutput && !out) {
        return kExitOk; // nothing reached it: the failed stream is the run's one message
    }
    // The signed text itself is on stdout; the list of changes goes beside it.
    ListChanges(target, signing.changes, toStandardOutput ? err : out);
    return kExitOk;
}
