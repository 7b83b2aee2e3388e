/*
 * Turns a checked network into either a text report or one JSON object; nothing is judged here
 * beyond asking TallyNetwork for the counts. The text path builds all table rows first, since
 * column widths depend on every row, then prints signatures that are not right, the findings and a
 * verdict made from the tally. The JSON path puts the same nodes and findings into a document,
 * with the tally's numbers at its top and each file's digest beside its node.
 */
#include "NetworkOutput.h"

#include "CommandLine.h"
#include "FileNameText.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <ostream>

namespace {

using nlohmann::json;

// The names go into the JSON findings as the value of "rule". PassedOver leaves the switch for the
// return behind it, so the function ends in a return for any value, and no default hides an
// enumerator from the compiler's warnings.
std::string_view RuleName(NetworkRule rule) {
    switch (rule) {
    case NetworkRule::NodeId:
        return "node-id";
    case NetworkRule::Producer:
        return "producer";
    case NetworkRule::Consumer:
        return "consumer";
    case NetworkRule::OwnSrdo:
        return "own-srdo";
    case NetworkRule::Collision:
        return "collision";
    case NetworkRule::BitRate:
        return "bit-rate";
    case NetworkRule::ConfigurationValid:
        return "configuration-valid";
    case NetworkRule::CobIdPair:
        return "cob-id-pair";
    case NetworkRule::Unconsumed:
        return "unconsumed";
    case NetworkRule::PassedOver:
        break;
    }
    return "passed-over";
}

/// The columns of a node's line, each as wide as its widest text.
constexpr std::size_t kColumns = 6;
using NodeColumns = std::array<std::string, kColumns>;

// The order here must match the heading row in PrintTable. An unknown node-ID shows as "?" and a
// node without signatures as "-", so neither cell is blank.
NodeColumns Columns(const NetworkNode& node) {
    std::string verdicts;
    for (const DcfSignatureCheck& check : node.checks) {
        verdicts += (verdicts.empty() ? "" : "  ") + check.name + " " +
                    std::string(VerdictName(check.verdict));
    }
    return {node.nodeId ? std::to_string(*node.nodeId) : "?",
            node.file,
            std::string(node.profile->name) + " (" + std::string(EvidenceName(node.evidence)) + ")",
            SrdoNumbersText(node, Srdo::kTransmit),
            SrdoNumbersText(node, Srdo::kReceive),
            verdicts.empty() ? "-" : verdicts};
}

void PrintTable(std::span<const NetworkNode> nodes, std::ostream& out) {
    // The headings are a row like the others, so they count towards the widths: a column is never
    // narrower than its title.
    std::vector<NodeColumns> rows{{"node", "file", "profile", "sends", "receives", "signatures"}};
    std::ranges::transform(nodes, std::back_inserter(rows), Columns);
    std::array<std::size_t, kColumns> widths{};
    for (const NodeColumns& row : rows) {
        for (std::size_t column = 0; column < kColumns; ++column) {
            widths[column] = std::max(widths[column], row[column].size());
        }
    }
    // Padding needs the final widths, hence a second pass. Two blanks part the columns: where
    // "node" is the widest text of the first one, node-ID 5 is padded to 4 + 2 = 6 characters. The
    // last column is left as it is, so no line ends in padding.
    for (NodeColumns& row : rows) {
        std::string line;
        for (std::size_t column = 0; column + 1 < kColumns; ++column) {
            row[column].resize(widths[column] + 2, ' ');
            line += row[column];
        }
        out << line << row.back() << '\n';
    }
}

// Only a count of 1 takes the singular: 1 gives "1 file", 0 gives "0 files".
std::string Counted(int count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

/// The last line: all right, or what is not, files and network apart.
std::string VerdictLine(const NetworkTally& tally) {
    if (tally.Right()) {
        return "every file is right and the network has no fault";
    }
    const std::string files = Counted(tally.filesNotRight, "file", "files") + " of " +
                              std::to_string(tally.files) + " not right";
    const std::string faults = Counted(tally.faults, "fault", "faults");
    if (tally.faults == 0) {
        return "not right: " + files + "; the network itself has no fault";
    }
    if (tally.filesNotRight == 0) {
        return "not right: every file is right, but the network has " + faults;
    }
    // Reached only when both counts differ from zero. One wrong file of three and two faults give
    // "not right: 1 file of 3 not right, and the network has 2 faults".
    return "not right: " + files + ", and the network has " + faults;
}

void PrintText(std::span<const NetworkNode> nodes, std::span<const NetworkFinding> findings,
               std::ostream& out) {
    PrintTable(nodes, out);
    for (const NetworkNode& node : nodes) {
        for (const DcfSignatureCheck& check : node.checks) {
            // The table already shows each verdict; only signatures that are not right get a line
            // of their own.
            if (!SignatureRight(check)) {
                out << "file: " << node.file << ": " << CheckLine(check) << '\n';
            }
        }
    }
    for (const NetworkFinding& finding : findings) {
        out << (finding.Fault() ? "fault: " : "note: ") << finding.text << '\n';
    }
    out << VerdictLine(TallyNetwork(nodes, findings)) << '\n';
}

/// The network's document lists its keys in alphabetical order, as it always has (a
/// nlohmann::json): the objects that check lists in its own order are sorted as they go in.
json NodeJson(const NetworkNode& node, const NetworkFileFacts& file) {
    json signatures = json::array();
    for (const DcfSignatureCheck& check : node.checks) {
        signatures.push_back(json(SignatureJson(check)));
    }
    // The path's bytes go in unescaped, because the JSON writer escapes them itself. A node-ID or
    // bit rate that is not known becomes null, so the key is present either way.
    return {{"file", FileName(file.path)},
            {"sha256", file.sha256},
            {"nodeId", node.nodeId ? json(*node.nodeId) : json()},
            {"profile", node.profile->name},
            {"profileChosenBy", EvidenceName(node.evidence)},
            {"bitRate", node.bitRate ? json(*node.bitRate) : json()},
            {"configurationValid", json(ConfigurationValidJson(node.configurationValid))},
            {"sends", SrdoNumbers(node, Srdo::kTransmit)},
            {"receives", SrdoNumbers(node, Srdo::kReceive)},
            {"signatures", std::move(signatures)}};
}

// "severity" and "fault" both come from Fault(), so the two cannot disagree.
json FindingJson(const NetworkFinding& finding) {
    return {{"rule", RuleName(finding.rule)}, {"severity", finding.Fault() ? "fault" : "note"},
            {"fault", finding.Fault()},       {"text", finding.text},
            {"files", finding.files},         {"objects", finding.objects},
            {"values", finding.values}};
}

void PrintJson(std::span<const NetworkNode> nodes, std::span<const NetworkFileFacts> files,
               std::span<const NetworkFinding> findings, std::ostream& out) {
    const NetworkTally tally = TallyNetwork(nodes, findings);
    // The two lists start as empty arrays, so a network without findings prints [] and not null.
    json document{{"tool", std::string(kProgram) + " " + KVX_VERSION},
                  {"right", tally.Right()},
                  {"filesNotRight", tally.filesNotRight},
                  {"faults", tally.faults},
                  {"notes", tally.notes},
                  {"nodes", json::array()},
                  {"findings", json::array()}};
    // The index pairs a node with its file, so files must hold at least as many entries as nodes,
    // in the same order; RunNetwork appends to both together.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        document["nodes"].push_back(NodeJson(nodes[i], files[i]));
    }
    std::ranges::transform(findings, std::back_inserter(document["findings"]), FindingJson);
    out << JsonLine(document) << '\n';
}

} // namespace

// The text form leaves out files, so the digests appear only in JSON.
void PrintNetwork(std::span<const NetworkNode> nodes, std::span<const NetworkFileFacts> files,
                  std::span<const NetworkFinding> findings, CheckFormat format, std::ostream& out) {
    if (format == CheckFormat::Json) {
        PrintJson(nodes, files, findings, out);
    } else {
        PrintText(nodes, findings, out);
    }
}
