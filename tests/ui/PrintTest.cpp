#include "WindowFixture.h"
#include "platform/PrinterSetupDialog.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// The smallest rectangle holding every pixel that is not white paper.
QRect InkBounds(const QImage& page) {
    QRect bounds;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) < 250) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

/// The PDF's first page as pdftoppm renders it at the window's own resolution.
QImage PageAt96Dpi(const QString& pdf) {
    RunTool("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, pdf + "-page"});
    return QImage(pdf + "-page.png").convertToFormat(QImage::Format_RGB32);
}

/// Mean grey-level difference per pixel: small when the page shows what the window shows.
double MeanDifference(const QImage& page, const QImage& screen) {
    const QImage shown = screen.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            total += std::abs(qGray(page.pixel(x, y)) - qGray(shown.pixel(x, y)));
        }
    }
    return total / (shown.width() * shown.height());
}

class PrintTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        dialog().hasDefaultPrinter = [] { return true; };
    }

    PrinterSetupDialog& dialog() { return *window->PrinterSetupDialog1; }

    /// The person confirms the dialog, having chosen to print into a PDF file at path.
    void ConfirmPrintingTo(const QString& path) {
        dialog().runDialog = [this, path](QPrinter& printer, QWidget*) {
            ++dialogRuns;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return true;
        };
    }

    QTemporaryDir folder;
    int dialogRuns = 0;
};

TEST_F(PrintTest, Print_OnePageWithTheClientAreaAtTopLeftOfPrintableArea) {
    const QString pdf = folder.filePath("page.pdf");
    ConfirmPrintingTo(pdf);
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(dialogRuns, 1);

    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
    const QImage page = PageAt96Dpi(pdf);
    const QRect printable = dialog().Printer().pageLayout().paintRectPixels(96);
    const QRect ink = InkBounds(page);
    EXPECT_NEAR(ink.left(), printable.left(), 2);
    EXPECT_NEAR(ink.top(), printable.top(), 2);
    EXPECT_NEAR(ink.width(), 720, 2); // 7.5 in at 96 pixels per inch
    EXPECT_NEAR(ink.height(), 441, 2);
    EXPECT_LT(MeanDifference(page.copy(QRect(printable.topLeft(), QSize(720, 441))),
                             window->grab().toImage()),
              6.0);
}

TEST_F(PrintTest, Print_NoDefaultPrinterGivesErrorAndPrintsNothing) {
    dialog().hasDefaultPrinter = [] { return false; };
    ConfirmPrintingTo(folder.filePath("never.pdf"));
    const ShownErrorBox box =
        CatchErrorBox([this] { QTest::mouseClick(window->BitBtn1, Qt::LeftButton); });
    EXPECT_EQ(box.text, "Aktuell ist kein Standarddrucker ausgewählt.");
    EXPECT_EQ(dialogRuns, 0);
    EXPECT_FALSE(QFile::exists(folder.filePath("never.pdf")));
}

TEST_F(PrintTest, Print_JobThatCannotStartGivesError) {
    ConfirmPrintingTo(folder.filePath("missing/folder/page.pdf"));
    const ShownErrorBox box =
        CatchErrorBox([this] { QTest::mouseClick(window->BitBtn1, Qt::LeftButton); });
    EXPECT_EQ(box.text, "Der Drucker druckt aktuell nicht.");
}

TEST_F(PrintTest, Print_CancelledDialogPrintsNothing) {
    dialog().runDialog = [this](QPrinter&, QWidget*) { return ++dialogRuns, false; };
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(dialogRuns, 1);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(PrintTest, CtrlP_PrintsLikeTheButtonAfterLeavingTheField) {
    const QString pdf = folder.filePath("shortcut.pdf");
    ConfirmPrintingTo(pdf);
    TypeInto(window->Edit3, "0x105");
    QTest::keyClick(window->Edit3, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogRuns, 1);
    EXPECT_EQ(Hex(), "0x4A1E");
    const QRect printable = dialog().Printer().pageLayout().paintRectPixels(96);
    EXPECT_LT(MeanDifference(PageAt96Dpi(pdf).copy(QRect(printable.topLeft(), QSize(720, 441))),
                             window->grab().toImage()),
              6.0);
}

} // namespace
