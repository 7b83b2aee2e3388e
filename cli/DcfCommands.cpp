#include "DcfCommands.h"

#include "CommandLine.h"
#include "JsonText.h"
#include "dcf/DcfFile.h"
#include "dcf/DcfRewrite.h"
#include "dcf/DcfSigning.h"

#include <ostream>
#include <string>
#include <system_error>

namespace {

constexpr std::string_view kProgram = "kvx-crc-cli";

std::string FileText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::optional<DcfDocument> Read(const std::filesystem::path& path, std::ostream& err) {
    std::optional<std::string> text = ReadDcfFile(path);
    if (!text) {
        err << kProgram << ": cannot read " << FileText(path)
            << " (missing, not a regular file, or larger than 64 MiB)\n";
        return std::nullopt;
    }
    return DcfDocument(std::move(*text));
}

std::string SignatureOrNone(const std::optional<std::uint16_t>& signature) {
    return signature ? SignatureText(*signature) : "none";
}

std::string JsonSignature(const std::optional<std::uint16_t>& signature) {
    return signature ? Quoted(SignatureText(*signature)) : "null";
}

std::string CheckLine(const DcfSignatureCheck& check) {
    std::string name(check.objects->layout->name);
    name.resize(9, ' ');
    std::string line = name + EntryName(check.objects->stored) + "  stored " +
                       SignatureOrNone(check.stored) + "  computed " +
                       SignatureOrNone(check.computed) + "  " +
                       std::string(VerdictName(check.verdict));
    return check.message.empty() ? line : line + ": " + check.message;
}

std::string CheckJson(const std::filesystem::path& path,
                      const std::array<DcfSignatureCheck, 4>& checks) {
    std::string json = R"({"file":)" + Quoted(FileText(path)) + R"(,"signatures":[)";
    for (const DcfSignatureCheck& check : checks) {
        const std::string object = HexText(check.objects->stored.index, 4).substr(2);
        json += (&check == &checks.front() ? "" : ",");
        json += R"({"name":)" + Quoted(check.objects->layout->name) + R"(,"object":)" +
                Quoted(object) + R"(,"sub":)" + std::to_string(check.objects->stored.sub) +
                R"(,"stored":)" + JsonSignature(check.stored) + R"(,"computed":)" +
                JsonSignature(check.computed) + R"(,"status":)" +
                Quoted(VerdictName(check.verdict)) + R"(,"message":)" +
                (check.message.empty() ? "null" : Quoted(check.message)) + "}";
    }
    return json + "]}";
}

bool AllRight(const std::array<DcfSignatureCheck, 4>& checks) {
    for (const DcfSignatureCheck& check : checks) {
        if (check.verdict != DcfVerdict::Ok && check.verdict != DcfVerdict::Absent) {
            return false;
        }
    }
    return true;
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
        out << ": " << (change.before.empty() ? "none" : change.before) << " -> " << change.after
            << '\n';
    }
}

} // namespace

int RunCheck(const DcfCommand& command, std::ostream& out, std::ostream& err) {
    const std::optional<DcfDocument> document = Read(command.file, err);
    if (!document) {
        return kExitUsage;
    }
    const auto checks = CheckDcf(*document, command.nodeId);
    if (command.json) {
        out << CheckJson(command.file, checks) << '\n';
    } else {
        out << FileText(command.file) << '\n';
        for (const DcfSignatureCheck& check : checks) {
            out << "  " << CheckLine(check) << '\n';
        }
    }
    return AllRight(checks) ? kExitOk : kExitBatchLineFailed;
}

int RunSign(const DcfCommand& command, std::ostream& out, std::ostream& err) {
    const std::optional<DcfDocument> document = Read(command.file, err);
    if (!document) {
        return kExitUsage;
    }
    const DcfSigning signing =
        SignDcf(*document, CheckDcf(*document, command.nodeId), command.nodeId);
    if (signing.outcome == DcfSigning::Outcome::Refused) {
        err << kProgram << ": " << FileText(command.file) << " is not signed: " << signing.message
            << '\n';
        return kExitBatchLineFailed;
    }
    const std::filesystem::path& target = command.output.empty() ? command.file : command.output;
    if (signing.outcome == DcfSigning::Outcome::AlreadyCorrect && command.output.empty()) {
        out << FileText(target) << ": the signatures are right; nothing written\n";
        return kExitOk;
    }
    const std::string& text =
        signing.outcome == DcfSigning::Outcome::Signed ? signing.text : document->Text();
    if (!WriteDcfFile(target, text, PermissionsOf(command.file))) {
        err << kProgram << ": cannot write " << FileText(target) << "; it is as it was\n";
        return kExitUsage;
    }
    ListChanges(target, signing.changes, out);
    return kExitOk;
}
