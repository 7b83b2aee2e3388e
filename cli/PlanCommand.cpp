/*
 * Turns a configuration file into an ordered list of device writes, then prints it as text or
 * JSON, packs it into a concise DCF, or judges an existing concise DCF by it. The three Run
 * functions get the list from PlanOrSay, which calls ReadPlan and settles the exit status where
 * there is no usable plan. With --all, PutOthersFirst merges the file's other values into the same
 * list, so the later steps treat both kinds alike. The order of plan.writes matters throughout:
 * writes are listed and numbered in it.
 */
#include "PlanCommand.h"

#include "CommandLine.h"
#include "ConfigurationRead.h"
#include "FileNameText.h"
#include "common/Sha256.h"
#include "dcf/ConciseCheck.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfFile.h"
#include "dcf/DcfOtherWrites.h"
#include "dcf/DcfWritePlan.h"
#include "signature/NumberText.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <system_error>

namespace {

using nlohmann::json;

/// The file's plan by the profile given or the file's own; stderr says why where there is none.
struct PlannedFile {
    // Its profile is dereferenced when the plan is made and again when it is reported, so it must
    // not be null.
    ProfileChoice choice;
    /// The node-ID $NODEID stands for: the one given, else the file's own.
    std::optional<int> nodeId;
    // A non-empty refusal in it means that there is no plan to use; PlanOrSay turns that into a
    // message and an exit status.
    DcfFilePlan plan;
    /// With --all: the file's other values, before the plan's writes in plan.writes.
    std::size_t others = 0;
};

/// The file's other values ahead of the plan; a refusal in the plan's place where one cannot be
/// written.
void PutOthersFirst(PlannedFile& planned, const DcfDocument& document, const PlanCommand& command) {
    std::vector<ObjectEntry> planEntries;
    for (const PlannedWrite& write : planned.plan.writes) {
        planEntries.push_back(write.entry);
    }
    DcfOtherWrites others = OtherParameterWrites(document, planEntries, command.nodeId, kEnglish);
    if (!others.refusal.empty()) {
        // The plan's writes go when the refusal comes, so no partial list stays behind, and
        // planned.others keeps its 0.
        planned.plan.refusal = others.refusal;
        planned.plan.writes.clear();
        return;
    }
    // Counted before the plan's writes are appended to the same vector: with 5 other values and 3
    // planned writes, others is 5 and plan.writes ends up with 8 entries, the planned ones last.
    planned.others = others.writes.size();
    others.writes.insert(others.writes.end(), planned.plan.writes.begin(),
                         planned.plan.writes.end());
    planned.plan.writes = std::move(others.writes);
}

// Reads the file, settles the profile and builds the plan. A file that is read but refused still
// comes back, with the reason in plan.refusal, so a caller has to test for both a missing result
// and a refusal, as PlanOrSay does.
std::optional<PlannedFile> ReadPlan(const PlanCommand& command, std::ostream& err) {
    // --all needs every object and not just those of a profile, so it is tested first and wins
    // even where a profile is given.
    const std::optional<ReadFile> read =
        ReadConfiguration(command.file,
                          command.all                  ? EveryObjectInterest()
                          : command.profile != nullptr ? command.profile->interest()
                                                       : EveryProfileInterest(),
                          Holding::KeptSections, err);
    if (!read) {
        return std::nullopt;
    }
    const ProfileChoice choice = command.profile != nullptr
                                     ? ProfileChoice{command.profile, ProfileEvidence::Given}
                                     : FittingProfile(read->document);
    // The command's node-ID goes into both calls, so the one reported and the one the plan is made
    // with have the same source.
    PlannedFile planned{choice, DcfNodeId(read->document, command.nodeId),
                        PlanFile(read->document, *choice.profile, command.nodeId, kEnglish)};
    // A refusal already made stands; merging could replace its reason with another.
    if (command.all && planned.plan.refusal.empty()) {
        PutOthersFirst(planned, read->document, command);
    }
    return planned;
}

/// "  3  1381sub1  u32  0x60000120  ": a write's number, entry, size and value.
std::string WriteColumns(int number, const ObjectEntry& entry, std::size_t size,
                         const std::string& value) {
    char line[80];
    // The widths are minimums: a longer text pushes the later columns right and is not cut. A line
    // whose texts fit takes 32 characters (3+2+9+1+4+1+11+1); snprintf stops at 79 and still ends
    // the text with a zero.
    std::snprintf(line, sizeof line, "%3d  %-9s %-4s %-11s ", number, EntryName(entry).c_str(),
                  SizeName(size).c_str(), value.c_str());
    return line;
}

void PrintText(const PlanCommand& command, const PlannedFile& planned, std::ostream& out) {
    out << FileText(command.file) << ": profile " << planned.choice.profile->name << " ("
        << EvidenceName(planned.choice.evidence) << ")\n"
        << Text(Message::PlanBefore, kEnglish) << '\n';
    int number = 0;
    for (const PlannedWrite& write : planned.plan.writes) {
        out << WriteColumns(++number, write.entry, write.size, HexText(write.value))
            << WriteWhy(write, kEnglish) << '\n';
    }
    out << Text(Message::PlanAfter, kEnglish) << '\n';
}

void PrintJson(const PlanCommand& command, const PlannedFile& planned, std::ostream& out) {
    // Starts as an array, so that a plan without writes gives [] and not null.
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
    // The object keeps its keys sorted by name, whatever their order here. nodeId is null where
    // neither the command nor the file gives one.
    const json document{{"file", FileName(command.file)},
                        {"profile", planned.choice.profile->name},
                        {"profileChosenBy", EvidenceName(planned.choice.evidence)},
                        {"nodeId", planned.nodeId ? json(*planned.nodeId) : json()},
                        {"writes", writes}};
    out << JsonLine(document) << '\n';
}

/// The plan of the command's file, or nothing and why on stderr (exit status in status).
std::optional<PlannedFile> PlanOrSay(const PlanCommand& command, std::ostream& err, int& status) {
    // status is set only where nothing is returned, and differs between a file that could not be
    // read and one whose plan is refused. On success it keeps the caller's value.
    std::optional<PlannedFile> planned = ReadPlan(command, err);
    if (!planned) {
        status = kExitUsage;
        return std::nullopt;
    }
    if (!planned->plan.refusal.empty()) {
        err << kProgram << ": " << FileText(command.file) << ": " << planned->plan.refusal << '\n';
        status = kExitBatchLineFailed;
        return std::nullopt;
    }
    return planned;
}

// Lists decoded writes in the plan's columns but without a reason, numbered from 1 so that
// PrintJudgement can refer to them.
void ListConciseWrites(std::span<const ConciseWrite> writes, std::ostream& out) {
    int number = 0;
    for (const ConciseWrite& write : writes) {
        // Data that ConciseValue gives no number for is shown by its length, such as "12 bytes".
        const std::optional<std::uint32_t> value = ConciseValue(write);
        std::string line =
            WriteColumns(++number, write.entry, write.data.size(),
                         value ? HexText(*value) : std::to_string(write.data.size()) + " bytes");
        // No reason follows the columns here, so their padding is cut off. The write's number is
        // in the line, so the search finds a character to stop at.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
}

void PrintJudgement(const ConciseJudgement& judgement, std::span<const ConciseWrite> writes,
                    std::ostream& out) {
    // The findings do not exclude each other here: differences, a refused write and a wrong ending
    // are each reported before the verdict.
    for (const std::string& difference : judgement.differences) {
        out << "differs: " << difference << '\n';
    }
    if (judgement.refusedAt) {
        // refusedAt counts from 0 and the printed list from 1: a value of 2 names write 3.
        out << "refused: write " << *judgement.refusedAt + 1 << ", " << judgement.refusal << '\n';
    }
    if (!judgement.endsValid) {
        out << "not last: 13FEsub0 = 0xA5" << (writes.empty() ? "" : ", after every other write")
            << '\n';
    }
    out << (judgement.Right() ? "the writes configure the file's safety configuration in an "
                                "order the device accepts, 13FEsub0 = 0xA5 last\n"
                              : "not right: the device would not hold the file's safety "
                                "configuration\n");
}

} // namespace

int RunPlan(const PlanCommand& command, std::ostream& out, std::ostream& err) {
    int status = kExitOk;
    const std::optional<PlannedFile> planned = PlanOrSay(command, err, status);
    if (!planned) {
        return status;
    }
    if (command.format == CheckFormat::Json) {
        PrintJson(command, *planned, out);
    } else {
        PrintText(command, *planned, out);
    }
    return kExitOk;
}

int RunConcise(const PlanCommand& command, std::ostream& out, std::ostream& err) {
    int status = kExitOk;
    const std::optional<PlannedFile> planned = PlanOrSay(command, err, status);
    if (!planned) {
        return status;
    }
    // Asked before anything is written, because writing would replace the input. The files are
    // compared and not their names, so another path to the same file counts as the same. The
    // error_code form returns false instead of throwing where they cannot be compared, as with an
    // output that does not exist yet.
    if (std::error_code unknown;
        std::filesystem::equivalent(command.output, command.file, unknown)) {
        err << kProgram << ": " << FileText(command.output)
            << " is the configuration file itself: the concise DCF goes into a file of its own\n";
        return kExitUsage;
    }
    // What is written must pass the check a reader makes of it.
    const std::optional<std::string> concise = CheckedConciseDcf(planned->plan.writes);
    if (!concise) {
        err << kProgram << ": " << FileText(command.output)
            << " is not written: the concise DCF would not configure the file\n";
        return kExitBatchLineFailed;
    }
    const std::string& bytes = *concise;
    // On standard output the bytes must stand alone, so the summary at the end then goes to
    // stderr.
    const bool toStandardOutput = command.output == "-";
    if (toStandardOutput) {
        out << bytes << std::flush;
    } else if (const FileProblem problem =
                   WriteDcfOutput(command.output, bytes, kNewDcfPermissions);
               problem != FileProblem::None) {
        err << kProgram << ": cannot write " << FileText(command.output) << ": "
            << DescribeFileProblem(problem) << '\n';
        return kExitUsage;
    }
    (toStandardOutput ? err : out)
        << FileText(command.output) << ": " << planned->plan.writes.size() << " writes ("
        << planned->others << " of other values) for " << FileText(command.file) << " (profile "
        << planned->choice.profile->name << "), SHA-256 " << Sha256Hex(bytes) << '\n';
    return kExitOk;
}

int RunConciseCheck(const PlanCommand& command, std::ostream& out, std::ostream& err) {
    // The concise DCF is read and decoded before the configuration file, so where both are bad
    // only the concise DCF is reported.
    const FileBytes file = ReadRegularFile(command.concise, kConciseSizeLimit);
    if (file.problem != FileProblem::None) {
        err << kProgram << ": cannot read " << FileText(command.concise) << ": "
            << DescribeFileProblem(file.problem) << '\n';
        return kExitUsage;
    }
    const ConciseDcfReading reading = DecodeConciseDcf(file.bytes);
    if (reading.fault) {
        err << kProgram << ": " << FileText(command.concise)
            << " is no concise DCF: " << ConciseFaultText(reading, kEnglish) << '\n';
        return kExitUsage;
    }
    int status = kExitOk;
    const std::optional<PlannedFile> planned = PlanOrSay(command, err, status);
    if (!planned) {
        return status;
    }
    out << FileText(command.concise) << ": " << reading.writes.size() << " writes\n";
    ListConciseWrites(reading.writes, out);
    const ConciseJudgement judgement =
        JudgeConciseDcf(reading.writes, planned->plan.writes, kEnglish);
    PrintJudgement(judgement, reading.writes, out);
    // A concise DCF that is not right is a result and not an error: the findings are on `out`, and
    // the status alone tells a script.
    return judgement.Right() ? kExitOk : kExitBatchLineFailed;
}
