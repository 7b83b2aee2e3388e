#include "DcfCommands.h"

#include "CommandLine.h"
#include "JsonText.h"
#include "common/PrintableText.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfFile.h"
#include "dcf/DcfRewrite.h"
#include "dcf/DcfSigning.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <system_error>

namespace {

constexpr std::string_view kProgram = "kvx-crc-cli";

std::string FileText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

/// A configuration file as read, and which file the read saw.
struct ReadFile {
    FileStamp stamp;
    DcfDocument document;

    FileAsRead AsRead() const { return {stamp, document.Text()}; }
};

/// How much of a file a command holds: the whole text to sign it, the kept sections to check it.
enum class Holding { WholeText, KeptSections };

/// The file, when it is a device configuration file; else nothing, and stderr says why. What
/// it gives twice is a warning there.
std::optional<ReadFile> Read(const std::filesystem::path& path, Holding holding,
                             std::ostream& err) {
    std::optional<DcfDocument> document;
    FileBytes file;
    if (holding == Holding::WholeText) {
        file = ReadDcfFile(path);
        if (file.outcome == ReadOutcome::Read) {
            document.emplace(std::move(file.bytes));
        }
    } else {
        DcfFileSections sections = ReadDcfFileSections(path);
        file = std::move(sections.file);
        document = std::move(sections.document);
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
    return ReadFile{file.stamp, std::move(*document)};
}

std::string SignatureOrNone(const std::optional<std::uint16_t>& signature) {
    return signature ? SignatureText(*signature) : "none";
}

std::string JsonSignature(const std::optional<std::uint16_t>& signature) {
    return signature ? Quoted(SignatureText(*signature)) : "null";
}

std::string CheckLine(const DcfSignatureCheck& check) {
    std::string name(check.layout->name);
    name.resize(9, ' ');
    std::string line = name + EntryName(check.layout->stored) + "  stored " +
                       SignatureOrNone(check.stored) + "  computed " +
                       SignatureOrNone(check.computed) + "  " +
                       std::string(VerdictName(check.verdict));
    return check.message.empty() ? line : line + ": " + check.message;
}

std::string CheckJson(const std::filesystem::path& path, const DcfChecks& checks) {
    std::string json = R"({"file":)" + Quoted(FileText(path)) + R"(,"signatures":[)";
    for (const DcfSignatureCheck& check : checks) {
        const std::string object = HexText(check.layout->stored.index, 4).substr(2);
        json += (&check == &checks.front() ? "" : ",");
        json += R"({"name":)" + Quoted(check.layout->name) + R"(,"object":)" + Quoted(object) +
                R"(,"sub":)" + std::to_string(check.layout->stored.sub) + R"(,"stored":)" +
                JsonSignature(check.stored) + R"(,"computed":)" + JsonSignature(check.computed) +
                R"(,"status":)" + Quoted(VerdictName(check.verdict)) + R"(,"message":)" +
                (check.message.empty() ? "null" : Quoted(check.message)) + "}";
    }
    return json + "]}";
}

bool AllRight(const DcfChecks& checks, bool requireAll) {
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

FileProblem WriteSigned(const DcfCommand& command, const ReadFile& read, const FileContent& text,
                        std::ostream& out) {
    if (command.output.empty()) {
        return WriteDcfFile(command.file, text, read.AsRead());
    }
    if (IsStandardOutput(command.output)) {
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
    const std::optional<ReadFile> read = Read(command.file, Holding::KeptSections, err);
    if (!read) {
        return kExitUsage;
    }
    const auto checks = CheckDcf(read->document, command.nodeId);
    if (command.json) {
        out << CheckJson(command.file, checks) << '\n';
    } else {
        out << FileText(command.file) << '\n';
        for (const DcfSignatureCheck& check : checks) {
            out << "  " << CheckLine(check) << '\n';
        }
    }
    return AllRight(checks, command.requireAll) ? kExitOk : kExitBatchLineFailed;
}

int RunSign(const DcfCommand& command, std::ostream& out, std::ostream& err) {
    const std::optional<ReadFile> read = Read(command.file, Holding::WholeText, err);
    if (!read) {
        return kExitUsage;
    }
    const DcfSigning signing = SignDcf(read->document, command.nodeId);
    if (signing.outcome == DcfSigning::Outcome::Refused) {
        err << kProgram << ": " << FileText(command.file) << " is not signed: " << signing.message
            << '\n';
        return kExitBatchLineFailed;
    }
    const bool toStandardOutput = IsStandardOutput(command.output);
    const std::filesystem::path& target = command.output.empty() ? command.file : command.output;
    if (signing.outcome == DcfSigning::Outcome::AlreadyCorrect && command.output.empty()) {
        out << FileText(target) << ": the signatures are right; nothing written\n";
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
    // The signed text itself is on stdout; the list of changes goes beside it.
    ListChanges(target, signing.changes, toStandardOutput ? err : out);
    return kExitOk;
}
