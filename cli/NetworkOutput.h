#pragma once

#include "CheckOutput.h"
#include "dcf/DcfNetwork.h"

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>

// What kvx-crc-cli network prints once the network is checked: a line per node, the findings and a
// closing line, as text or one JSON object.

/// What the output says of a node's file beside what the network made of it.
struct NetworkFileFacts {
    std::filesystem::path path;
    /// The SHA-256 digest of the file's bytes, which identifies the file in a record.
    std::string sha256;
};

/// A line per node (node-ID, file, profile and why, the SRDOs it sends and receives, each
/// signature's verdict), then each file's signatures that are not right, each finding on the
/// network, and a last line that says whether all is right and else what is not; or all of it as
/// one JSON object. files holds the facts of each node's file, in the nodes' order.
void PrintNetwork(std::span<const NetworkNode> nodes, std::span<const NetworkFileFacts> files,
                  std::span<const NetworkFinding> findings, CheckFormat format, std::ostream& out);
