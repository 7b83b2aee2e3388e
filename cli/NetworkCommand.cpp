#include "NetworkCommand.h"

#include "CommandLine.h"
#include "ConfigurationRead.h"
#include "FileNameText.h"
#include "NetworkOutput.h"
#include "dcf/ConciseCheck.h"
#include "dcf/DcfFile.h"

#include <algorithm>
#include <iterator>
#include <ostream>
#include <system_error>

namespace {

/// Whether FILE of a FILE= option names the file: where FILE has a folder part, by identity, so
/// that any spelling of the path (or a link to the file) fits; else by the file's name.
bool Names(const std::filesystem::path& given, const std::filesystem::path& file) {
    if (!given.has_parent_path()) {
        return given == file.filename();
    }
    std::error_code unknown;
    return std::filesystem::equivalent(given, file, unknown);
}

template <typename Value> using FileValues = std::vector<std::pair<std::filesystem::path, Value>>;

/// The value a FILE= option gives the file, if one does.
template <typename Value>
std::optional<Value> GivenFor(const FileValues<Value>& given, const std::filesystem::path& file) {
    const auto found =
        std::ranges::find_if(given, [&](const auto& pair) { return Names(pair.first, file); });
    return found == given.end() ? std::nullopt : std::optional<Value>(found->second);
}

/// The places among the files of those that FILE names.
std::vector<std::size_t> FilesNamed(const std::filesystem::path& given,
                                    std::span<const NetworkFile> files) {
    std::vector<std::size_t> named;
    for (std::size_t at = 0; at < files.size(); ++at) {
        if (Names(given, files[at].path)) {
            named.push_back(at);
        }
    }
    return named;
}

/// Each FILE= of the option names one of the files, and no file twice: a typing error, or a
/// value meant for another file, would otherwise pass unseen.
template <typename Value>
bool NamesOneFileEach(std::string_view option, const FileValues<Value>& given,
                      std::span<const NetworkFile> files, std::ostream& err) {
    std::vector<const std::filesystem::path*> givenAs(files.size(), nullptr);
    for (const auto& setting : given) {
        const std::filesystem::path& name = setting.first;
        const std::vector<std::size_t> named = FilesNamed(name, files);
        if (named.empty()) {
            err << kProgram << ": " << FileText(name) << " is not among the network's files\n";
            return false;
        }
        const std::filesystem::path& file = files[named.front()].path;
        if (named.size() > 1) {
            err << kProgram << ": " << option << ' ' << FileText(name) << " fits " << FileText(file)
                << " and " << FileText(files[named[1]].path) << ": give its folder too\n";
            return false;
        }
        if (givenAs[named.front()] != nullptr) {
            err << kProgram << ": " << option << " is given twice for " << FileText(file) << ", as "
                << FileText(*givenAs[named.front()]) << " and " << FileText(name) << '\n';
            return false;
        }
        givenAs[named.front()] = &name;
    }
    return true;
}

/// False, with stderr saying why, where the network's files cannot be listed.
bool Listed(const NetworkFileList& listed, std::ostream& err) {
    if (const std::optional<NetworkFilesProblem>& problem = listed.problem) {
        if (problem->folderProblem != FileProblem::None) {
            err << kProgram << ": cannot read " << FileText(problem->path) << ": "
                << DescribeFileProblem(problem->folderProblem) << '\n';
        } else {
            err << kProgram << ": network: "
                << Say(Message::NetworkSameFile, kEnglish,
                       {FileText(problem->path), FileText(problem->again)})
                << '\n';
        }
        return false;
    }
    if (listed.files.empty()) {
        err << kProgram << ": network: " << Text(Message::NetworkNoFiles, kEnglish) << '\n';
        return false;
    }
    return true;
}

/// What the network's files came to: each node, the facts of its file beside it, and the files
/// passed over.
struct NetworkRead {
    std::vector<NetworkNode> nodes;
    std::vector<NetworkFileFacts> files;
    std::vector<NetworkFinding> passedOver;
};

/// The profile given for the file, or the one it shows evidence of.
ProfileChoice ChosenProfile(const NetworkCommand& command, const std::filesystem::path& file,
                            const DcfDocument& document) {
    const DcfProfile* given = GivenFor(command.fileProfiles, file).value_or(command.profile);
    return given != nullptr ? ProfileChoice{given, ProfileEvidence::Given}
                            : FittingProfile(document);
}

/// Reads the file as a node of the network, or passes over a file found in a folder that
/// configures no node; false, with stderr saying why, where the file cannot be read.
bool ReadNode(const NetworkCommand& command, const std::filesystem::path& file, bool inFolder,
              NetworkRead& network, std::ostream& err) {
    // A node keeps what the network needs of its file; the file's text goes once it is read.
    const std::optional<ReadFile> read =
        ReadConfiguration(file, NetworkInterest(), Holding::KeptSectionsAndDigest, err);
    if (!read) {
        return false;
    }
    if (inFolder && !ConfiguresNode(read->document)) {
        network.passedOver.push_back(PassedOverFinding(FileText(file), Message::NetworkPassedOver));
        return true;
    }
    network.nodes.push_back(ReadNetworkNode(FileText(file), read->document,
                                            ChosenProfile(command, file, read->document),
                                            GivenFor(command.fileNodeIds, file)));
    network.files.push_back({file, read->sha256});
    return true;
}

/// The master's entry that has it download the concise DCF to the node: 1F22h, sub-index the
/// node-ID, a DOMAIN whose file CiA 306 lets the entry name.
std::string MasterEntry(int nodeId, const std::filesystem::path& concise) {
    char section[16];
    std::snprintf(section, sizeof section, "[1F22sub%X]", static_cast<unsigned>(nodeId));
    return std::string(section) + "\nParameterName=Concise DCF of node " + std::to_string(nodeId) +
           "\nObjectType=0x7\nDataType=0x000F\nAccessType=rw\nDownloadFile=" +
           FileName(concise.filename()) + "\n";
}

/// Writes each node's concise DCF into the folder and prints the master's entries; false, with
/// stderr saying why, where one cannot be written.
bool WriteConciseFiles(const std::filesystem::path& folder, const NetworkRead& network,
                       std::ostream& out, std::ostream& err) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::string entries;
    for (std::size_t at = 0; at < network.nodes.size(); ++at) {
        const NetworkNode& node = network.nodes[at];
        const std::filesystem::path concise =
            folder / network.files[at].path.filename().replace_extension(".bin");
        const std::optional<std::string> bytes =
            CheckedConciseDcf(PlanWrites(node.checks, *node.profile));
        const FileProblem problem =
            bytes ? WriteDcfOutput(concise, *bytes, kNewDcfPermissions) : FileProblem::None;
        if (!bytes || problem != FileProblem::None) {
            err << kProgram << ": cannot write " << FileText(concise) << ": "
                << (bytes ? DescribeFileProblem(problem) : "it would not configure the node")
                << '\n';
            return false;
        }
        if (node.nodeId) {
            entries += "\n" + MasterEntry(*node.nodeId, concise);
        }
    }
    out << "\nThe concise DCFs are in " << FileText(folder)
        << "; the master's entries that download them:\n"
        << entries;
    return true;
}

} // namespace

int RunNetwork(const NetworkCommand& command, std::ostream& out, std::ostream& err) {
    const NetworkFileList listed = NetworkFiles(command.operands);
    if (!Listed(listed, err) ||
        !NamesOneFileEach("--profile", command.fileProfiles, listed.files, err) ||
        !NamesOneFileEach("--node-id", command.fileNodeIds, listed.files, err)) {
        return kExitUsage;
    }
    NetworkRead network;
    for (const NetworkFileNote& note : listed.notes) {
        network.passedOver.push_back(PassedOverFinding(FileText(note.path), note.message));
    }
    for (const NetworkFile& file : listed.files) {
        if (!ReadNode(command, file.path, file.inFolder, network, err)) {
            return kExitUsage;
        }
    }
    std::vector<NetworkFinding> findings = std::move(network.passedOver);
    std::ranges::move(CheckNetwork(network.nodes), std::back_inserter(findings));
    PrintNetwork(network.nodes, network.files, findings, command.format, out);
    const bool right = TallyNetwork(network.nodes, findings).Right();
    if (!command.conciseFolder.empty()) {
        if (!right) {
            err << kProgram << ": no concise DCF is written for a network that is not right\n";
            return kExitBatchLineFailed;
        }
        return WriteConciseFiles(command.conciseFolder, network, out, err) ? kExitOk : kExitUsage;
    }
    return right ? kExitOk : kExitBatchLineFailed;
}
