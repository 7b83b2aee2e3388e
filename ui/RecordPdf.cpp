#include "RecordPdf.h"

#include "WindowTexts.h"
#include "common/Exception.h"
#include "dcf/DcfFile.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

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

/// The page of the block's last line: a line that would cross a page's end goes to the next
/// page, below where its block begins.
int PageOf(const QTextDocument& document, const QTextBlock& block) {
    const double bottom = document.documentLayout()->blockBoundingRect(block).bottom();
    return static_cast<int>((bottom - 1) / document.pageSize().height());
}

/// The block before the table, or the heading above that block; and the first one after it that
/// holds text (the empty block that closes a table's frame holds none), or the table's own last
/// one where a new page follows.
QTextBlock BlockBefore(const QTextTable& table) {
    const QTextBlock before = table.document()->findBlock(table.firstPosition()).previous();
    const QTextBlock above = before.previous();
    return before.blockFormat().headingLevel() == 0 && above.isValid() &&
                   above.blockFormat().headingLevel() > 0
               ? above
               : before;
}
QTextBlock BlockAfter(const QTextTable& table) {
    const QTextBlock last = table.document()->findBlock(table.lastPosition());
    for (QTextBlock block = last.next(); block.isValid(); block = block.next()) {
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
            return last;
        }
        if (!block.text().isEmpty()) {
            return block;
        }
    }
    return last;
}

/// Starts a page at the block, and lays the whole document out again: a layout mended only
/// from the block on leaves later blocks where they were.
void BreakPageBefore(QTextDocument& document, const QTextBlock& block) {
    QTextCursor cursor(block);
    QTextBlockFormat format = cursor.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
    document.markContentsDirty(0, document.characterCount());
}

/// A table stays on one page with its heading and the line after it (a signature's verdict),
/// where the three fit on a page: a page that would part them starts at the heading instead.
void KeepTablesWithTheirText(QTextDocument& document) {
    const double height = document.pageSize().height();
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        const auto* table = qobject_cast<QTextTable*>(frame);
        if (table == nullptr) {
            continue;
        }
        const QTextBlock heading = BlockBefore(*table);
        const QTextBlock after = BlockAfter(*table);
        if (!heading.isValid() || !after.isValid()) {
            continue;
        }
        const QAbstractTextDocumentLayout& layout = *document.documentLayout();
        const double span =
            layout.blockBoundingRect(after).bottom() - layout.blockBoundingRect(heading).top();
        if (PageOf(document, heading) != PageOf(document, after) && span <= height) {
            BreakPageBefore(document, heading);
        }
    }
}

/// The sign-off blocks never start a page of their own: the safety functions, right before
/// them, then go to that page with them.
void KeepSignOffWithTheText(QTextDocument& document) {
    const QTextBlock signOff = BlockOf(document, WindowText(Message::ReportPreparedBy));
    const QTextBlock before = BlockOf(document, WindowText(Message::ReportSafetyFunctions));
    if (!signOff.isValid() || !before.isValid() ||
        PageOf(document, signOff) == PageOf(document, signOff.previous())) {
        return;
    }
    BreakPageBefore(document, before);
}

/// What every page of a record says above and below its text.
struct PageFrame {
    /// "axis2.dcf · SHA-256 1f2e3d4c…"
    QString head;
    /// Above the head, in red, where the record is not valid.
    QString banner;
};

/// The banner and head above the text, "Page 1 of 2" below it. A head too long for a line wraps
/// upwards, and the banner stands above it. The head, which holds a checksum, is in a fixed-width
/// font: it joins no letters ("ff") into one sign.
void DrawHeadAndFoot(QPainter& painter, const QRectF& page, double margin, const PageFrame& frame,
                     const QString& foot) {
    constexpr int kHeadFlags = Qt::AlignLeft | Qt::AlignBottom | Qt::TextWrapAnywhere;
    const QRectF headArea(page.left(), page.top(), page.width(), margin * 0.8);
    painter.save();
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(painter.font().pointSizeF());
    painter.setFont(fixed);
    const QRectF head = painter.boundingRect(headArea, kHeadFlags, frame.head);
    painter.drawText(headArea, kHeadFlags, frame.head);
    painter.restore();
    if (!frame.banner.isEmpty()) {
        painter.save();
        painter.setPen(QColor(0xB0, 0x00, 0x20));
        QFont bold = painter.font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(QRectF(page.left(), page.top(), page.width(), head.top() - page.top()),
                         Qt::AlignLeft | Qt::AlignBottom, frame.banner);
        painter.restore();
    }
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
    KeepTablesWithTheirText(document);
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

} // namespace

void SaveChosen(QWidget& parent, const SaveChoice& choice,
                const std::function<void(const std::filesystem::path&)>& write) {
    QFileDialog dialog(&parent, WindowText(choice.title), QString(), WindowText(choice.filter));
    // A save dialog asks before it replaces a file: an earlier one is never lost unseen.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(choice.suffix);
    dialog.selectFile(choice.proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString file = dialog.selectedFiles().front();
    write(file.toStdU16String());
    QMessageBox box(QMessageBox::Information, parent.windowTitle(),
                    WindowText(choice.saved).arg(file), QMessageBox::Ok, &parent);
    box.exec();
}

void SaveRecordChosen(QWidget& parent, const QString& name,
                      const std::function<void(const std::filesystem::path&)>& write) {
    SaveChosen(parent,
               {Message::SaveReport, Message::ReportFilter, "pdf",
                name + "-record-" + QDate::currentDate().toString(Qt::ISODate) + ".pdf",
                Message::ReportSaved},
               write);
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
