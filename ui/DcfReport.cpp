#include "DcfReport.h"

#include "DcfFileReading.h"
#include "QtText.h"
#include "WindowCaptions.h"
#include "WindowTexts.h"
#include "common/Exception.h"
#include "common/Sha256.h"
#include "dcf/DcfDeviceFacts.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfFile.h"
#include "dcf/DcfSrdoCheck.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/LanguageTable.h"
#include "i18n/Messages.h"
#include "signature/NumberText.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDateTime>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <cstdlib>

namespace {

/// What the tool calls itself in the record and in the PDF's properties.
constexpr const char* kTool = "kvx-crc " KVX_VERSION;
/// Room above and below each page's text, for its head and foot.
constexpr double kMarginCentimetres = 2.0;

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

QString Row(const QStringList& cells, const char* cell = "td") {
    QString row = "<tr>";
    for (const QString& text : cells) {
        row += QString("<%1>%2</%1>").arg(cell, Escaped(text));
    }
    return row + "</tr>";
}

QString SignatureOrNone(const std::optional<std::uint16_t>& signature) {
    return signature ? QString::fromStdString(SignatureText(*signature))
                     : WindowText(Message::NoValue);
}

QString Checksum(std::string_view bytes) {
    return QString::fromStdString(Sha256Hex(bytes));
}

/// "VendorName Ombrix GmbH, VendorNumber 0x000004A7, ..." as the file gives them.
QString FactsText(const std::vector<DcfFact>& facts) {
    QStringList parts;
    for (const DcfFact& fact : facts) {
        parts << QString::fromUtf8(fact.key) + " " + QString::fromStdString(fact.value);
    }
    return parts.isEmpty() ? WindowText(Message::NoValue) : parts.join(", ");
}

/// "2026-12-16T17:38:49+01:00": ISO 8601 with the zone's offset, "+00:00" for UTC too.
QString TimeWithZone(const QDateTime& time) {
    const int offset = time.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return time.toString("yyyy-MM-ddTHH:mm:ss") + (offset < 0 ? "-" : "+") +
           QString("%1:%2")
               .arg(minutes / 60, 2, 10, QChar('0'))
               .arg(minutes % 60, 2, 10, QChar('0'));
}

/// Every signature right, in green; else, in red, which are not.
QString StateSection(const DcfReportContent& content) {
    QStringList wrong;
    for (std::size_t i = 0; i < content.checks->size(); ++i) {
        const DcfSignatureCheck& check = (*content.checks)[i];
        if (!SignatureRight(check)) {
            wrong << content.tabNames[i] + " " + VerdictText(check.verdict);
        }
    }
    const bool valid = SignaturesRight(*content.checks);
    const QString text = valid ? WindowText(Message::ReportAllRight)
                               : WindowText(Message::ReportNotValid).arg(wrong.join(", "));
    return QString("<p style=\"color:%1; font-weight:bold\">%2</p>")
        .arg(valid ? "#1B7F3B" : "#B00020", Escaped(text));
}

QString FileSection(const DcfReportContent& content, const QString& checksum) {
    const DcfDeviceFacts facts = ReadDeviceFacts(*content.document);
    return "<table cellpadding=\"3\">" + Row({WindowText(Message::ReportTool), kTool}) +
           Row({WindowText(Message::ReportFile), PathText(content.file)}) +
           Row({WindowText(Message::ReportChecksum), checksum}) +
           Row({WindowText(Message::ReportDevice), FactsText(facts.device)}) +
           Row({WindowText(Message::ReportNode), FactsText(facts.commissioning)}) +
           Row({WindowText(Message::ReportNodeId),
                content.nodeId ? QString::number(*content.nodeId) : WindowText(Message::NoValue)}) +
           Row({WindowText(Message::ReportCreated), TimeWithZone(QDateTime::currentDateTime())}) +
           "</table>";
}

QString SignatureSection(const DcfSignatureCheck& check, const QString& tabName,
                         const WindowCaptions& captions) {
    QString html = "<h3>" + Escaped(tabName) + " — " +
                   QString::fromStdString(EntryName(check.entry)) +
                   "</h3><table cellpadding=\"3\">" +
                   Row({WindowText(Message::ReportParameter), WindowText(Message::ColumnObject),
                        WindowText(Message::ReportValue)},
                       "th");
    for (std::size_t i = 0; i < check.layout->fields.size(); ++i) {
        const FieldRule& field = check.layout->fields[i];
        const auto& value = i < check.values.size() ? check.values[i] : std::nullopt;
        html +=
            Row({captions.FieldLabel(field.edit), QString::fromStdString(EntryName(field.entry)),
                 value ? QString::fromStdString(HexText(*value)) : WindowText(Message::NoValue)});
    }
    html += "</table><p>" + Escaped(WindowText(Message::ColumnStored)) + ": " +
            SignatureOrNone(check.stored) + " · " + Escaped(WindowText(Message::ColumnComputed)) +
            ": " + SignatureOrNone(check.computed) + " · " +
            Escaped(WindowText(Message::ColumnVerdict)) + ": <b>" +
            Escaped(VerdictText(check.verdict)) + "</b></p>";
    if (!check.message.empty()) {
        html += "<p>" + Escaped(QString::fromStdString(check.message)) + "</p>";
    }
    return html;
}

QString ConfigurationValidSection(const DcfReportContent& content) {
    const DcfConfigurationValid flag = ConfigurationValidOf(*content.document, content.nodeId);
    const QString value =
        flag.value ? QString::fromStdString(HexText(*flag.value)) : WindowText(Message::NoValue);
    return "<h3>" + Escaped(WindowText(Message::ReportConfigurationValid).arg(value)) + "</h3><p>" +
           Escaped(WindowText(Message::ReportValidMeaning)) + "</p>";
}

/// The steps of writing the configuration to the device, with the objects the signatures cover.
QString WriteOrder() {
    const auto objects = [](const std::vector<std::uint16_t>& indices) {
        std::string list;
        for (const std::uint16_t index : indices) {
            list += (list.empty() ? "" : ", ") + HexText(index, 4);
        }
        return list;
    };
    const std::vector<std::uint16_t> signatures = SignatureObjects();
    return QString::fromStdString(Say(
        Message::ReportSteps, WindowLanguage(),
        {objects(FieldObjects(true)), objects(FieldObjects(false)), HexText(signatures.front(), 4),
         HexText(signatures.back(), 4), HexText(ObjectIndex::kSrdoConfigurationValid, 4),
         HexText(Srdo::kConfigurationValid, 2), HexText(ObjectIndex::kStoreParameters, 4)}));
}

/// The heading of the part that must not be left alone on a page of its own.
QString SignOffHeading(Message who) {
    return "<h3>" + Escaped(WindowText(who)) + "</h3>";
}

QString SignOffSection() {
    QString html;
    for (const Message who : {Message::ReportPreparedBy, Message::ReportCheckedBy}) {
        html += SignOffHeading(who) + "<table cellpadding=\"6\" width=\"100%\">";
        for (const QString& line : WindowText(Message::ReportSignOffLines).split('\n')) {
            html += "<tr><td width=\"25%\">" + Escaped(line) +
                    "</td><td>______________________________________________</td></tr>";
        }
        html += "</table>";
    }
    return html;
}

QString Html(const DcfReportContent& content, const QString& checksum) {
    QString html = "<h1>" + Escaped(WindowText(Message::ReportTitle)) + "</h1>" +
                   StateSection(content) + FileSection(content, checksum);
    // The parameters as the window names them, in its language.
    const WindowCaptions captions;
    for (std::size_t i = 0; i < content.checks->size(); ++i) {
        html += SignatureSection((*content.checks)[i], content.tabNames[i], captions);
    }
    html += ConfigurationValidSection(content);
    html += "<h3>" + Escaped(WindowText(Message::ReportWriteOrder)) + "</h3><ol>";
    for (const QString& step : WriteOrder().split('\n')) {
        html += "<li>" + Escaped(step) + "</li>";
    }
    return html + "</ol>" + SignOffSection();
}

/// The first block whose text is text.
QTextBlock BlockOf(const QTextDocument& document, const QString& text) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text() == text) {
            return block;
        }
    }
    return {};
}

int PageOf(const QTextDocument& document, const QTextBlock& block) {
    const double top = document.documentLayout()->blockBoundingRect(block).top();
    return static_cast<int>(top / document.pageSize().height());
}

/// The sign-off blocks never start a page of their own: the order of writing, right before
/// them, then goes to that page with them.
void KeepSignOffWithTheText(QTextDocument& document) {
    const QTextBlock signOff = BlockOf(document, WindowText(Message::ReportPreparedBy));
    const QTextBlock writeOrder = BlockOf(document, WindowText(Message::ReportWriteOrder));
    if (!signOff.isValid() || !writeOrder.isValid() ||
        PageOf(document, signOff) == PageOf(document, signOff.previous())) {
        return;
    }
    QTextCursor cursor(writeOrder);
    QTextBlockFormat format = cursor.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
}

/// "axis2.dcf · SHA-256 1f2e3d4c…" above the text, "Page 1 of 2" below it.
void DrawHeadAndFoot(QPainter& painter, const QRectF& page, double margin, const QString& head,
                     const QString& foot) {
    painter.drawText(QRectF(page.left(), page.top(), page.width(), margin / 2),
                     Qt::AlignLeft | Qt::AlignBottom, head);
    painter.drawText(QRectF(page.left(), page.bottom() - margin / 2, page.width(), margin / 2),
                     Qt::AlignRight | Qt::AlignTop, foot);
}

/// The document page by page, each with head above it and its number below it.
void PrintPages(QPdfWriter& writer, QTextDocument& document, const QString& head) {
    QPainter painter(&writer);
    const double margin = kMarginCentimetres / 2.54 * writer.resolution();
    const QRectF page(0, 0, writer.width(), writer.height());
    document.documentLayout()->setPaintDevice(&writer);
    document.setPageSize(QSizeF(page.width(), page.height() - 2 * margin));
    KeepSignOffWithTheText(document);
    const int pages = document.pageCount();
    const double height = document.pageSize().height();
    for (int index = 0; index < pages; ++index) {
        if (index > 0) {
            writer.newPage();
        }
        painter.save();
        painter.translate(0, margin - index * height);
        document.drawContents(&painter, QRectF(0, index * height, page.width(), height));
        painter.restore();
        DrawHeadAndFoot(painter, page, margin, head,
                        WindowText(Message::ReportPage).arg(index + 1).arg(pages));
    }
}

QByteArray Pdf(const DcfReportContent& content) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 0, 20, 0), QPageLayout::Millimeter);
        writer.setCreator(kTool);
        const QString fileName = PathText(content.file.filename());
        writer.setTitle(WindowText(Message::ReportTitle) + " — " + fileName + " — " + kTool);
        // Hashed once: a configuration file may be large.
        const QString checksum = Checksum(content.document->Text());
        QTextDocument document;
        document.setHtml(Html(content, checksum));
        PrintPages(writer, document, fileName + " · SHA-256 " + checksum.left(16) + "…");
    }
    return bytes;
}

} // namespace

void WriteDcfReport(const std::filesystem::path& pdf, const DcfReportContent& content) {
    const QByteArray bytes = Pdf(content);
    const FileProblem problem = WriteDcfOutput(
        pdf, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        kNewDcfPermissions);
    if (problem != FileProblem::None) {
        throw Exception(WindowText(Message::CannotWrite)
                            .arg(PathText(pdf), FileProblemText(problem))
                            .toStdString());
    }
}
