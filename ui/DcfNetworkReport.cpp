#include "DcfNetworkView.h"
#include "DcfResultsDialog.h"
#include "RecordPdf.h"
#include "WindowTexts.h"
#include "dcf/DcfEntries.h"

namespace {

/// Starts a page of its own in the record.
constexpr const char* kNewPage = "<div style=\"page-break-before:always\"></div>";

QString StateSection(const DcfNetworkContent& network) {
    const bool valid = network.Valid();
    const QString text = valid ? WindowText(Message::NetworkAllRight)
                               : WindowText(Message::NetworkNotValid)
                                     .arg(network.Faults())
                                     .arg(network.FilesNotRight());
    return QString("<p style=\"color:%1; font-weight:bold\">%2</p>")
        .arg(valid ? "#1B7F3B" : "#B00020", Escaped(text));
}

QString NetworkPage(const DcfNetworkContent& network) {
    QString html =
        "<h1>" + Escaped(WindowText(Message::NetworkReportTitle)) + "</h1>" +
        StateSection(network) + "<table cellpadding=\"3\">" +
        HtmlRow({WindowText(Message::ReportTool), kRecordTool}) +
        HtmlRow({WindowText(Message::ReportCreated), TimeWithZone(QDateTime::currentDateTime())}) +
        "</table><table cellpadding=\"3\" border=\"1\" cellspacing=\"0\">" +
        HtmlRow({WindowText(Message::ColumnNodeId), WindowText(Message::ColumnFile),
                 WindowText(Message::ColumnProfile), WindowText(Message::ColumnSends),
                 WindowText(Message::ColumnReceives)},
                "th");
    for (const NetworkNode& node : network.nodes) {
        html += HtmlRow({node.nodeId ? QString::number(*node.nodeId) : "?",
                         QString::fromStdString(node.file), QString::fromUtf8(node.profile->name),
                         SrdoNumbersQText(node, Srdo::kTransmit),
                         SrdoNumbersQText(node, Srdo::kReceive)});
    }
    html += "</table><h3>" + Escaped(WindowText(Message::NetworkFindings)) + "</h3><ul>";
    for (const QString& line : NetworkFindingLines(network)) {
        html += "<li>" + Escaped(line) + "</li>";
    }
    return html + "</ul>" + SignOffHtml();
}

QString NodePage(const DcfNetworkContent& network, std::size_t at) {
    const NetworkNode& node = network.nodes[at];
    const DcfDocument& document = network.documents[at];
    QString html =
        QString(kNewPage) + "<h2>" + Escaped(QString::fromStdString(node.file)) +
        "</h2><table cellpadding=\"3\">" +
        FileFactsRows(network.files[at], document, Checksum(document.Text()), node.nodeId) +
        HtmlRow({WindowText(Message::ColumnProfile), QString::fromUtf8(node.profile->name)}) +
        "</table><table cellpadding=\"3\" border=\"1\" cellspacing=\"0\">" +
        HtmlRow({WindowText(Message::ColumnObject), WindowText(Message::ColumnStored),
                 WindowText(Message::ColumnComputed), WindowText(Message::ColumnVerdict),
                 WindowText(Message::ColumnReason)},
                "th");
    for (const DcfSignatureCheck& check : node.checks) {
        html += HtmlRow({QString::fromStdString(check.name + " " + EntryName(check.entry)),
                         SignatureOrNoneText(check.stored), SignatureOrNoneText(check.computed),
                         VerdictText(check.verdict), QString::fromStdString(check.message)});
    }
    return html + "</table>";
}

} // namespace

void WriteDcfNetworkReport(const std::filesystem::path& pdf, const DcfNetworkContent& network) {
    QString html = NetworkPage(network);
    for (std::size_t at = 0; at < network.nodes.size(); ++at) {
        html += NodePage(network, at);
    }
    const QString nodes = WindowText(Message::NetworkNodes).arg(network.nodes.size());
    WriteRecordPdf(pdf, html,
                   WindowText(Message::NetworkReportTitle) + " — " + nodes + " — " + kRecordTool,
                   WindowText(Message::NetworkTitle) + " · " + nodes);
}
