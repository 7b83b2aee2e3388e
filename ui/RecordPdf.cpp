#include "RecordPdf.h"

#include "WindowTexts.h"
#include "common/Exception.h"
#include "common/Sha256.h"
#include "dcf/DcfDeviceFacts.h"
#include "dcf/DcfFile.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdlib>

namespace {

/// Room above and below each page's text, for its head and foot.
constexpr double kMarginCentimetres = 2.0;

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

/// What every page of a record says above and below its text.
struct PageFrame {
    /// "axis2.dcf · SHA-256 1f2e3d4c…"
    QString head;
    /// Above the head, in red, where the record is not valid.
    QString banner;
};

/// The banner and head above the text, "Page 1 of 2" below it.
void DrawHeadAndFoot(QPainter& painter, const QRectF& page, double margin, const PageFrame& frame,
                     const QString& foot) {
    if (!frame.banner.isEmpty()) {
        painter.save();
        painter.setPen(QColor(0xB0, 0x00, 0x20));
        QFont bold = painter.font();
        bold.setBold(true);
        painter.setFont(bold);
        // The line above the head's.
        const double above = margin / 2 - painter.fontMetrics().height();
        painter.drawText(QRectF(page.left(), page.top(), page.width(), above),
                         Qt::AlignLeft | Qt::AlignBottom, frame.banner);
        painter.restore();
    }
    painter.drawText(QRectF(page.left(), page.top(), page.width(), margin / 2),
                     Qt::AlignLeft | Qt::AlignBottom, frame.head);
    painter.drawText(QRectF(page.left(), page.bottom() - margin / 2, page.width(), margin / 2),
                     Qt::AlignRight | Qt::AlignTop, foot);
}

/// The document page by page, each with head above it and its number below it.
void PrintPages(QPdfWriter& writer, QTextDocument& document, const PageFrame& frame) {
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
        DrawHeadAndFoot(painter, page, margin, frame,
                        WindowText(Message::ReportPage).arg(index + 1).arg(pages));
    }
}

QByteArray Pdf(const QString& html, const QString& title, const PageFrame& frame) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 0, 20, 0), QPageLayout::Millimeter);
        writer.setCreator(kRecordTool);
        writer.setTitle(title);
        QTextDocument document;
        document.setHtml(html);
        PrintPages(writer, document, frame);
    }
    return bytes;
}

/// "VendorName Ombrix GmbH, VendorNumber 0x000004A7, ..." as the file gives them.
QString FactsText(const std::vector<DcfFact>& facts) {
    QStringList parts;
    for (const DcfFact& fact : facts) {
        parts << QString::fromUtf8(fact.key) + " " + QString::fromStdString(fact.value);
    }
    return parts.isEmpty() ? WindowText(Message::NoValue) : parts.join(", ");
}

} // namespace

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

QString HtmlRow(const QStringList& cells, const char* cell) {
    QString row = "<tr>";
    for (const QString& text : cells) {
        row += QString("<%1>%2</%1>").arg(cell, Escaped(text));
    }
    return row + "</tr>";
}

QString Checksum(std::string_view bytes) {
    return QString::fromStdString(Sha256Hex(bytes));
}

QString TimeWithZone(const QDateTime& time) {
    const int offset = time.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return time.toString("yyyy-MM-ddTHH:mm:ss") + (offset < 0 ? "-" : "+") +
           QString("%1:%2")
               .arg(minutes / 60, 2, 10, QChar('0'))
               .arg(minutes % 60, 2, 10, QChar('0'));
}

QString FileFactsRows(const std::filesystem::path& file, const DcfDocument& document,
                      const QString& checksum, std::optional<int> nodeId) {
    const DcfDeviceFacts facts = ReadDeviceFacts(document);
    return HtmlRow({WindowText(Message::ReportFile), PathText(file)}) +
           HtmlRow({WindowText(Message::ReportChecksum), checksum}) +
           HtmlRow({WindowText(Message::ReportDevice), FactsText(facts.device)}) +
           HtmlRow({WindowText(Message::ReportNode), FactsText(facts.commissioning)}) +
           HtmlRow({WindowText(Message::ReportNodeId),
                    nodeId ? QString::number(*nodeId) : WindowText(Message::NoValue)});
}

QString SignOffHtml(const QString& notValid) {
    if (!notValid.isEmpty()) {
        return "<h3>" + Escaped(WindowText(Message::ReportNotToBeSigned)) +
               "</h3><p style=\"color:#B00020\">" + Escaped(notValid) + "</p>";
    }
    QString html;
    for (const Message who : {Message::ReportPreparedBy, Message::ReportCheckedBy}) {
        html += "<h3>" + Escaped(WindowText(who)) + "</h3>" +
                "<table cellpadding=\"6\" width=\"100%\">";
        for (const QString& line : WindowText(Message::ReportSignOffLines).split('\n')) {
            html += "<tr><td width=\"25%\">" + Escaped(line) +
                    "</td><td>______________________________________________</td></tr>";
        }
        html += "</table>";
    }
    return html;
}

void SaveRecordChosen(QWidget& parent, const QString& name,
                      const std::function<void(const std::filesystem::path&)>& write) {
    QFileDialog dialog(&parent, WindowText(Message::SaveReport), QString(),
                       WindowText(Message::ReportFilter));
    // A save dialog asks before it replaces a file: an earlier record is never lost unseen.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("pdf");
    dialog.selectFile(name + "-record-" + QDate::currentDate().toString(Qt::ISODate) + ".pdf");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString pdf = dialog.selectedFiles().front();
    write(pdf.toStdU16String());
    QMessageBox box(QMessageBox::Information, parent.windowTitle(),
                    WindowText(Message::ReportSaved).arg(pdf), QMessageBox::Ok, &parent);
    box.exec();
}

void WriteRecordPdf(const std::filesystem::path& pdf, const QString& html, const QString& title,
                    const QString& head, bool valid) {
    const QByteArray bytes =
        Pdf(html, title, {head, valid ? QString() : WindowText(Message::ReportBanner)});
    const FileProblem problem = WriteDcfOutput(
        pdf, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        kNewDcfPermissions);
    if (problem != FileProblem::None) {
        throw Exception(WindowText(Message::CannotWrite)
                            .arg(PathText(pdf), FileProblemText(problem))
                            .toStdString());
    }
}
