#include "DcfReport.h"

#include "DcfFileReading.h"
#include "QtText.h"
#include "WindowCaptions.h"
#include "common/Exception.h"
#include "common/Sha256.h"
#include "dcf/DcfDeviceFacts.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfFile.h"
#include "dcf/DcfSrdoCheck.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/FileTexts.h"
#include "i18n/LanguageTable.h"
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

QString Text(FileText text) {
    return ToQString(FileTextIn(text, LanguageIndex));
}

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
    return signature ? QString::fromStdString(SignatureText(*signature)) : Text(FileText::NoValue);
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
    return parts.isEmpty() ? Text(FileText::NoValue) : parts.join(", ");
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
    const QString text = valid ? Text(FileText::ReportAllRight)
                               : Text(FileText::ReportNotValid).arg(wrong.join(", "));
    return QString("<p style=\"color:%1; font-weight:bold\">%2</p>")
        .arg(valid ? "#1B7F3B" : "#B00020", Escaped(text));
}

QString FileSection(const DcfReportContent& content) {
    const DcfDeviceFacts facts = ReadDeviceFacts(*content.document);
    return "<table cellpadding=\"3\">" + Row({Text(FileText::ReportTool), kTool}) +
           Row({Text(FileText::ReportFile), QString::fromStdU16String(content.file.u16string())}) +
           Row({Text(FileText::ReportChecksum), Checksum(content.document->Text())}) +
           Row({Text(FileText::ReportDevice), FactsText(facts.device)}) +
           Row({Text(FileText::ReportNode), FactsText(facts.commissioning)}) +
           Row({Text(FileText::ReportNodeId),
                content.nodeId ? QString::number(*content.nodeId) : Text(FileText::NoValue)}) +
           Row({Text(FileText::ReportCreated), TimeWithZone(QDateTime::currentDateTime())}) +
           "</table>";
}

QString SignatureSection(const DcfSignatureCheck& check, const QString& tabName,
                         const WindowCaptions& captions) {
    QString html = "<h3>" + Escaped(tabName) + " — " +
                   QString::fromStdString(EntryName(check.entry)) +
                   "</h3><table cellpadding=\"3\">" +
                   Row({Text(FileText::ReportParameter), Text(FileText::ColumnObject),
                        Text(FileText::ReportValue)},
                       "th");
    for (std::size_t i = 0; i < check.layout->fields.size(); ++i) {
        const FieldRule& field = check.layout->fields[i];
        const auto& value = i < check.values.size() ? check.values[i] : std::nullopt;
        html +=
            Row({captions.FieldLabel(field.edit), QString::fromStdString(EntryName(field.entry)),
                 value ? QString::fromStdString(HexText(*value)) : Text(FileText::NoValue)});
    }
    html += "</table><p>" + Escaped(Text(FileText::ColumnStored)) + ": " +
            SignatureOrNone(check.stored) + " · " + Escaped(Text(FileText::ColumnComputed)) + ": " +
            SignatureOrNone(check.computed) + " · " + Escaped(Text(FileText::ColumnVerdict)) +
            ": <b>" + Escaped(VerdictText(check.verdict)) + "</b></p>";
    if (!check.message.empty()) {
        html += "<p>" + Escaped(QString::fromStdString(check.message)) + "</p>";
    }
    return html;
}

QString ConfigurationValidSection(const DcfReportContent& content) {
    const DcfConfigurationValid flag = ConfigurationValidOf(*content.document, content.nodeId);
    const QString value =
        flag.value ? QString::fromStdString(HexText(*flag.value)) : Text(FileText::NoValue);
    return "<h3>" + Escaped(Text(FileText::ReportConfigurationValid).arg(value)) + "</h3><p>" +
           Escaped(Text(FileText::ReportValidMeaning)) + "</p>";
}

/// The heading of the part that must not be left alone on a page of its own.
QString SignOffHeading(FileText who) {
    return "<h3>" + Escaped(Text(who)) + "</h3>";
}

QString SignOffSection() {
    QString html;
    for (const FileText who : {FileText::ReportPreparedBy, FileText::ReportCheckedBy}) {
        html += SignOffHeading(who) + "<table cellpadding=\"6\" width=\"100%\">";
        for (const QString& line : Text(FileText::ReportSignOffLines).split('\n')) {
            html += "<tr><td width=\"25%\">" + Escaped(line) +
                    "</td><td>______________________________________________</td></tr>";
        }
        html += "</table>";
    }
    return html;
}

QString Html(const DcfReportContent& content) {
    QString html = "<h1>" + Escaped(Text(FileText::ReportTitle)) + "</h1>" + StateSection(content) +
                   FileSection(content);
    // The parameters as the window names them, in its language.
    const WindowCaptions captions;
    for (std::size_t i = 0; i < content.checks->size(); ++i) {
        html += SignatureSection((*content.checks)[i], content.tabNames[i], captions);
    }
    html += ConfigurationValidSection(content);
    html += "<h3>" + Escaped(Text(FileText::ReportWriteOrder)) + "</h3><ol>";
    for (const QString& step : Text(FileText::ReportSteps).split('\n')) {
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
    const QTextBlock signOff = BlockOf(document, Text(FileText::ReportPreparedBy));
    const QTextBlock writeOrder = BlockOf(document, Text(FileText::ReportWriteOrder));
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

/// The document page by page between a head and a foot of each page's own.
void PrintPages(QPdfWriter& writer, QTextDocument& document, const DcfReportContent& content) {
    QPainter painter(&writer);
    const double margin = kMarginCentimetres / 2.54 * writer.resolution();
    const QRectF page(0, 0, writer.width(), writer.height());
    document.documentLayout()->setPaintDevice(&writer);
    document.setPageSize(QSizeF(page.width(), page.height() - 2 * margin));
    KeepSignOffWithTheText(document);
    const QString head = QString::fromStdU16String(content.file.filename().u16string()) +
                         " · SHA-256 " + Checksum(content.document->Text()).left(16) + "…";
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
                        Text(FileText::ReportPage).arg(index + 1).arg(pages));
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
        writer.setTitle(Text(FileText::ReportTitle) + " — " +
                        QString::fromStdU16String(content.file.filename().u16string()) + " — " +
                        kTool);
        QTextDocument document;
        document.setHtml(Html(content));
        PrintPages(writer, document, content);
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
        throw Exception(
            Text(FileText::CannotWrite)
                .arg(QString::fromStdU16String(pdf.u16string()),
                     QString::fromUtf8(DescribeFileProblem(problem, LanguageIndex == kGerman)))
                .toStdString());
    }
}
