/*
 * Builds a network's record as one HTML string and hands it to WriteRecordPdf: first the summary
 * from NetworkPage, then a page from NodePage for each node. Everything comes from one
 * DcfNetworkContent, whose nodes, files and documents run parallel, so that a single index finds a
 * node's file and text. Network.Valid() decides the colour of the state, how the summary page
 * closes and the flag that goes with the PDF.
 */
#include "DcfNetworkView.h"
#include "DcfResultsDialog.h"
#include "RecordPdf.h"
#include "WindowTexts.h"
#include "dcf/DcfEntries.h"
#include "signature/NumberText.h"

namespace {

/// Starts a page of its own in the record.
constexpr const char* kNewPage = "<div style=\"page-break-before:always\"></div>";

// Names only the counts that are above zero, faults first. With 2 faults and 1 file not right the
// text holds both parts, joined by a comma; with no faults it holds the files alone.
QString StateText(const DcfNetworkContent& network) {
    if (network.Valid()) {
        return WindowText(Message::NetworkAllRight);
    }
    QStringList wrong;
    if (const int faults = network.Faults(); faults > 0) {
        wrong << CountedText(faults, Message::NetworkOneFault, Message::NetworkFaults);
    }
    if (const int files = network.FilesNotRight(); files > 0) {
        wrong << CountedText(files, Message::NetworkOneFileNotRight, Message::NetworkFilesNotRight);
    }
    return WindowText(Message::NetworkNotValid).arg(wrong.join(", "));
}

QString StateSection(const DcfNetworkContent& network) {
    // Both places are filled by one arg call, so a "%1" that happened to stand in the state text
    // would not be replaced in turn.
    return QString("<p style=\"color:%1; font-weight:bold\">%2</p>")
        .arg(network.Valid() ? "#1B7F3B" : "#B00020", Escaped(StateText(network)));
}

/// The node's verdict for page 1: its signatures right, or those that are not.
QString NodeVerdict(const NetworkNode& node) {
    QStringList wrong;
    for (const DcfSignatureCheck& check : node.checks) {
        if (!SignatureRight(check)) {
            wrong << ShortSignatureName(check) + " " + VerdictText(check.verdict);
        }
    }
    // A node without any checks also ends here with an empty list and gets the OK verdict.
    return wrong.isEmpty() ? WindowText(Message::VerdictOk) : wrong.join(", ");
}

/// 13FEh as the node's file gives it.
QString ConfigurationValidText(const NetworkNode& node) {
    // A file that gives no value is shown with the NoValue text, so it cannot be mistaken for one
    // that gives 0.
    const std::optional<std::int64_t>& value = node.configurationValid.value;
    return value ? QString::fromStdString(HexText(*value, 2)) : WindowText(Message::NoValue);
}

QString NetworkPage(const DcfNetworkContent& network, const RecordCircumstances& circumstances) {
    QString html =
        "<h1>" + Escaped(WindowText(Message::NetworkReportTitle)) + "</h1>" +
        StateSection(network) + "<table cellpadding=\"3\">" +
        HtmlRow({WindowText(Message::ReportTool), kRecordTool}) +
        HtmlRow({WindowText(Message::ReportCreated), TimeWithZone(circumstances.created)}) +
        "</table><table cellpadding=\"3\" border=\"1\" cellspacing=\"0\">" +
        HtmlRow({WindowText(Message::ColumnNodeId), WindowText(Message::ColumnFile),
                 WindowText(Message::ColumnProfile), WindowText(Message::ColumnSends),
                 WindowText(Message::ColumnReceives), WindowText(Message::ColumnVerdict),
                 QString::fromStdString(EntryName(Srdo::kConfigurationValidEntry))},
                "th");
    // The seven cells must keep the order of the header row above; a new column needs a cell in
    // both places.
    for (const NetworkNode& node : network.nodes) {
        html += HtmlRow({node.nodeId ? QString::number(*node.nodeId) : "?",
                         QString::fromStdString(node.file), QString::fromUtf8(node.profile->name),
                         SrdoNumbersQText(node, Srdo::kTransmit),
                         SrdoNumbersQText(node, Srdo::kReceive), NodeVerdict(node),
                         ConfigurationValidText(node)});
    }
    html += "</table><h3>" + Escaped(WindowText(Message::NetworkFindings)) + "</h3><ul>";
    for (const QString& line : NetworkFindingLines(network)) {
        html += "<li>" + Escaped(line) + "</li>";
    }
    html += "</ul>";
    // A network that is not valid gets no assessor's part, and its sign-off repeats the state text
    // instead.
    if (!network.Valid()) {
        return html + SignOffHtml(StateText(network));
    }
    return html + AssessorHtml(circumstances.previous) + SignOffHtml();
}

/// A node's file, device and node, and each signature with what it covers.
QString NodePage(const DcfNetworkContent& network, std::size_t at, const WindowCaptions& captions) {
    // The index must be below the size of nodes, and files and documents must be as long as nodes,
    // as ReadDcfNetwork leaves them.
    const NetworkNode& node = network.nodes[at];
    const DcfDocument& document = network.documents[at];
    QString html =
        QString(kNewPage) + "<h2>" + Escaped(QString::fromStdString(node.file)) +
        "</h2><table cellpadding=\"3\">" +
        FileFactsRows(network.files[at], document, Checksum(document.Text()), node.nodeId) +
        HtmlRow({WindowText(Message::ColumnProfile), QString::fromUtf8(node.profile->name)}) +
        HtmlRow({QString::fromStdString(EntryName(Srdo::kConfigurationValidEntry)),
                 ConfigurationValidText(node)}) +
        "</table>";
    // The names are made for all checks of the node together, then read by the same index as the
    // checks.
    const SignatureNames names = NamesOf(node.checks, TabNamesOf(captions));
    for (std::size_t i = 0; i < node.checks.size(); ++i) {
        html += SignatureSection(node.checks[i], names[i], captions);
    }
    return html;
}

} // namespace

void WriteDcfNetworkReport(const std::filesystem::path& pdf, const DcfNetworkContent& network,
                           const RecordCircumstances& circumstances) {
    QString html = NetworkPage(network, circumstances);
    // The parameters as the window names them, in its language.
    const WindowCaptions captions;
    for (std::size_t at = 0; at < network.nodes.size(); ++at) {
        html += NodePage(network, at, captions);
    }
    const QString nodes = NodesText(network);
    WriteRecordPdf(pdf, html,
                   WindowText(Message::NetworkReportTitle) + " — " + nodes + " — " + kRecordTool,
                   WindowText(Message::NetworkTitle) + " · " + nodes, network.Valid());
}
