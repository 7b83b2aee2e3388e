#pragma once

#include "CheckOutput.h"
#include "dcf/DcfProfile.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <utility>
#include <vector>

// kvx-crc-cli network: the files of a whole network read, each checked by its profile, then checked
// as one network (dcf/DcfNetwork.h); with --concise, a concise DCF written per node.
// RunCommandLine fills a NetworkCommand from the options.

/// What the network command is given: the nodes' files, or folders of them, and what to read
/// them with where the files do not say.
struct NetworkCommand {
    /// Files, and folders whose .dcf and .eds files are all read, in name order.
    std::vector<std::filesystem::path> operands;
    /// The profile of every file; where none is given, each file's fitting one.
    const DcfProfile* profile = nullptr;
    /// FILE=P and FILE=N: a file's own profile and node-ID. A FILE with a folder part is that
    /// file under any spelling; a bare name is the one file of that name.
    std::vector<std::pair<std::filesystem::path, const DcfProfile*>> fileProfiles;
    std::vector<std::pair<std::filesystem::path, int>> fileNodeIds;
    CheckFormat format = CheckFormat::Text;
    /// --concise: the folder that takes a concise DCF per node, where given.
    std::filesystem::path conciseFolder;
};

/// Checks every file as check does, then the network; prints a summary per node and every
/// finding. With a concise folder and a network that is right, writes each node's plan there as
/// NAME.bin and prints the master's 1F22h entries that name them. 0 when every file checks right
/// and the network has no fault, 1 when it has one, 2 when a file or folder cannot be read or a
/// concise DCF written, a file is given twice, or a FILE= names not exactly one of them or a file
/// a second time.
int RunNetwork(const NetworkCommand& command, std::ostream& out, std::ostream& err);
