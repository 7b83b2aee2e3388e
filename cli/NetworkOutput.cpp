#include "NetworkOutput.h"

#include "JsonText.h"

#include <algorithm>
#include <ostream>

namespace {

std::string_view RuleName(NetworkRule rule) {
    switch (rule) {
    case NetworkRule::NodeId:
        return "node-id";
    case NetworkRule::Producer:
        return "producer";
    case NetworkRule::Consumer:
        return "consumer";
    case NetworkRule::Collision:
        return "collision";
    case NetworkRule::Unconsumed:
        break;
    }
    return "unconsumed";
}

/// The numbers of the node's SRDOs in the direction with between them, "1 2".
std::string NumbersText(const NetworkNode& node, std::int64_t direction, std::string_view between) {
    std::string text;
    for (const int number : SrdoNumbers(node, direction)) {
        text += (text.empty() ? "" : std::string(between)) + std::to_string(number);
    }
    return text;
}

std::string Padded(std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

std::string NodeLine(const NetworkNode& node, std::size_t fileWidth) {
    std::string verdicts;
    for (const DcfSignatureCheck& check : node.checks) {
        verdicts += (verdicts.empty() ? "" : "  ") + check.name + " " +
                    std::string(VerdictName(check.verdict));
    }
    const std::string sends = NumbersText(node, Srdo::kTransmit, " ");
    const std::string receives = NumbersText(node, Srdo::kReceive, " ");
    return Padded(node.nodeId ? std::to_string(*node.nodeId) : "?", 5) +
           Padded(node.file, fileWidth) + Padded(std::string(node.profile->name), 8) +
           Padded(sends.empty() ? "-" : sends, 10) + Padded(receives.empty() ? "-" : receives, 10) +
           (verdicts.empty() ? "-" : verdicts);
}

void PrintText(std::span<const NetworkNode> nodes, std::span<const NetworkFinding> findings,
               std::ostream& out) {
    std::size_t fileWidth = 6;
    for (const NetworkNode& node : nodes) {
        fileWidth = std::max(fileWidth, node.file.size() + 2);
    }
    out << "node " << Padded("file", fileWidth) << "profile sends     receives  signatures\n";
    for (const NetworkNode& node : nodes) {
        out << NodeLine(node, fileWidth) << '\n';
    }
    for (const NetworkNode& node : nodes) {
        for (const DcfSignatureCheck& check : node.checks) {
            if (!SignatureRight(check)) {
                out << "file: " << node.file << ": " << CheckLine(check) << '\n';
            }
        }
    }
    for (const NetworkFinding& finding : findings) {
        out << (finding.Fault() ? "fault: " : "note: ") << finding.text << '\n';
    }
    if (std::ranges::none_of(findings, &NetworkFinding::Fault)) {
        out << "the network has no fault\n";
    }
}

std::string NumbersJson(const NetworkNode& node, std::int64_t direction) {
    return "[" + NumbersText(node, direction, ",") + "]";
}

std::string NodeJson(const NetworkNode& node) {
    std::string signatures;
    for (const DcfSignatureCheck& check : node.checks) {
        signatures += (signatures.empty() ? "" : ",") + SignatureJson(check);
    }
    return R"({"file":)" + Quoted(node.file) + R"(,"nodeId":)" +
           (node.nodeId ? std::to_string(*node.nodeId) : "null") + R"(,"profile":)" +
           Quoted(node.profile->name) + R"(,"sends":)" + NumbersJson(node, Srdo::kTransmit) +
           R"(,"receives":)" + NumbersJson(node, Srdo::kReceive) + R"(,"signatures":[)" +
           signatures + "]}";
}

void PrintJson(std::span<const NetworkNode> nodes, std::span<const NetworkFinding> findings,
               std::ostream& out) {
    std::string json = R"({"nodes":[)";
    for (const NetworkNode& node : nodes) {
        json += (&node == &nodes.front() ? "" : ",") + NodeJson(node);
    }
    json += R"(],"findings":[)";
    for (const NetworkFinding& finding : findings) {
        json += std::string(&finding == &findings.front() ? "" : ",") + R"({"rule":)" +
                Quoted(RuleName(finding.rule)) + R"(,"fault":)" +
                (finding.Fault() ? "true" : "false") + R"(,"text":)" + Quoted(finding.text) + "}";
    }
    out << json << "]}\n";
}

} // namespace

void PrintNetwork(std::span<const NetworkNode> nodes, std::span<const NetworkFinding> findings,
                  CheckFormat format, std::ostream& out) {
    if (format == CheckFormat::Json) {
        PrintJson(nodes, findings, out);
    } else {
        PrintText(nodes, findings, out);
    }
}
