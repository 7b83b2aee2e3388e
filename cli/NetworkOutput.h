#pragma once

#include "CheckOutput.h"
#include "dcf/DcfNetwork.h"

#include <iosfwd>
#include <span>

/// A line per node (node-ID, file, profile, the SRDOs it sends and receives, each signature's
/// verdict), then each file's signatures that are not right, then each finding on the network;
/// or all of it as one JSON object.
void PrintNetwork(std::span<const NetworkNode> nodes, std::span<const NetworkFinding> findings,
                  CheckFormat format, std::ostream& out);
