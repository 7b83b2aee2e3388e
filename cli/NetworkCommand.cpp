#include "NetworkCommand.h"

#include "CommandLine.h"
#include "ConfigurationRead.h"
#include "FileNameText.h"
#include "NetworkOutput.h"
#include "dcf/DcfFile.h"

#include <algorithm>
#include <ostream>
#include <system_error>

namespace {

bool Names(const std::filesystem::path& given, const std::filesystem::path& file) {
    return given == file || given == file.filename();
}

/// The value a FILE= option gives the file, if one does.
template <typename Value>
std::optional<Value> GivenFor(const std::vector<std::pair<std::filesystem::path, Value>>& given,
                              const std::filesystem::path& file) {
    const auto found =
        std::ranges::find_if(given, [&](const auto& pair) { return Names(pair.first, file); });
    return found == given.end() ? std::nullopt : std::optional<Value>(found->second);
}

/// A FILE= option that names none of the files: a typing error would otherwise pass unseen.
template <typename Value>
bool NamesAFile(const std::vector<std::pair<std::filesystem::path, Value>>& given,
                const std::vector<std::filesystem::path>& files, std::ostream& err) {
    for (const auto& option : given) {
        const std::filesystem::path& name = option.first;
        if (std::ranges::none_of(files, [&](const auto& file) { return Names(name, file); })) {
            err << kProgram << ": " << FileText(name) << " is not among the network's files\n";
            return false;
        }
    }
    return true;
}

} // namespace

int RunNetwork(const NetworkCommand& command, std::ostream& out, std::ostream& err) {
    const std::vector<std::filesystem::path> files = NetworkFiles(command.operands);
    if (files.empty()) {
        err << kProgram << ": network: " << Text(Message::NetworkNoFiles, kEnglish) << '\n';
        return kExitUsage;
    }
    if (!NamesAFile(command.fileProfiles, files, err) ||
        !NamesAFile(command.fileNodeIds, files, err)) {
        return kExitUsage;
    }
    // A node keeps what the network needs of its file; the file's text goes once it is read.
    std::vector<NetworkNode> nodes;
    for (const std::filesystem::path& file : files) {
        const std::optional<ReadFile> read =
            ReadConfiguration(file, NetworkInterest(), Holding::KeptSections, err);
        if (!read) {
            return kExitUsage;
        }
        const DcfProfile* profile = GivenFor(command.fileProfiles, file).value_or(command.profile);
        nodes.push_back(
            ReadNetworkNode(FileText(file), read->document,
                            profile != nullptr ? *profile : FittingProfile(read->document),
                            GivenFor(command.fileNodeIds, file)));
    }
    const std::vector<NetworkFinding> findings = CheckNetwork(nodes);
    PrintNetwork(nodes, findings, command.format, out);
    const bool filesRight = std::ranges::all_of(
        nodes, [](const NetworkNode& node) { return SignaturesRight(node.checks); });
    const bool faultless = std::ranges::none_of(findings, &NetworkFinding::Fault);
    return filesRight && faultless ? kExitOk : kExitBatchLineFailed;
}
