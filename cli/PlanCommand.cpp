#include "PlanCommand.h"

#include "CommandLine.h"
#include "ConfigurationRead.h"
#include "FileNameText.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfWritePlan.h"
#include "signature/NumberText.h"

#include <nlohmann/json.hpp>
#include <ostream>

namespace {

using nlohmann::json;

/// The file's plan by the profile given or the file's own; stderr says why where there is none.
struct PlannedFile {
    ProfileChoice choice;
    /// The node-ID $NODEID stands for: the one given, else the file's own.
    std::optional<int> nodeId;
    DcfFilePlan plan;
};

std::optional<PlannedFile> ReadPlan(const PlanCommand& command, std::ostream& err) {
    const std::optional<ReadFile> read = ReadConfiguration(
        command.file,
        command.profile != nullptr ? command.profile->interest() : EveryProfileInterest(),
        Holding::KeptSections, err);
    if (!read) {
        return std::nullopt;
    }
    const ProfileChoice choice = command.profile != nullptr
                                     ? ProfileChoice{command.profile, ProfileEvidence::Given}
                                     : FittingProfile(read->document);
    return PlannedFile{choice, DcfNodeId(read->document, command.nodeId),
                       PlanFile(read->document, *choice.profile, command.nodeId, kEnglish)};
}

/// "u8", "u16", "u32": the unsigned type of the size, as CANopen names them in short.
std::string SizeText(std::size_t size) {
    return "u" + std::to_string(8 * size);
}

void PrintText(const PlanCommand& command, const PlannedFile& planned, std::ostream& out) {
    out << FileText(command.file) << ": profile " << planned.choice.profile->name << " ("
        << EvidenceName(planned.choice.evidence) << ")\n"
        << Text(Message::PlanBefore, kEnglish) << '\n';
    int number = 0;
    for (const PlannedWrite& write : planned.plan.writes) {
        char line[64];
        std::snprintf(line, sizeof line, "%3d  %-9s %-4s %-11s ", ++number,
                      EntryName(write.entry).c_str(), SizeText(write.size).c_str(),
                      HexText(write.value).c_str());
        out << line << WriteWhy(write, kEnglish) << '\n';
    }
    out << Text(Message::PlanAfter, kEnglish) << '\n';
}

void PrintJson(const PlanCommand& command, const PlannedFile& planned, std::ostream& out) {
    json writes = json::array();
    for (const PlannedWrite& write : planned.plan.writes) {
        writes.push_back({{"entry", EntryName(write.entry)},
                          {"index", write.entry.index},
                          {"sub", write.entry.sub},
                          {"size", write.size},
                          {"value", write.value},
                          {"step", WriteStepName(write.step)},
                          {"why", WriteWhy(write, kEnglish)}});
    }
    out << json{{"file", FileName(command.file)},
                {"profile", planned.choice.profile->name},
                {"profileChosenBy", EvidenceName(planned.choice.evidence)},
                {"nodeId", planned.nodeId ? json(*planned.nodeId) : json()},
                {"writes", writes}}
               .dump()
        << '\n';
}

} // namespace

int RunPlan(const PlanCommand& command, std::ostream& out, std::ostream& err) {
    const std::optional<PlannedFile> planned = ReadPlan(command, err);
    if (!planned) {
        return kExitUsage;
    }
    if (!planned->plan.refusal.empty()) {
        err << kProgram << ": " << FileText(command.file) << ": " << planned->plan.refusal << '\n';
        return kExitBatchLineFailed;
    }
    if (command.format == CheckFormat::Json) {
        PrintJson(command, *planned, out);
    } else {
        PrintText(command, *planned, out);
    }
    return kExitOk;
}
