// Printing through a real print service: a private CUPS scheduler whose default queue is CUPS-PDF
// (see cups-start.sh). The person's OK in the printer dialog is the only stand-in.

#include "platform/PrinterSetupDialog.h"
#include "ui/WindowFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

namespace {

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// The first PDF that appears in folder within a minute, once CUPS-PDF has finished writing it.
QString AwaitPdf(const QString& folder) {
    QElapsedTimer clock;
    clock.start();
    qint64 lastSize = -1;
    while (clock.elapsed() < 60000) {
        const QFileInfoList files = QDir(folder).entryInfoList({"*.pdf"}, QDir::Files);
        if (!files.isEmpty() && files.front().size() > 0 && files.front().size() == lastSize) {
            return files.front().filePath();
        }
        lastSize = files.isEmpty() ? -1 : files.front().size();
        QTest::qWait(250);
    }
    return {};
}

QRect InkBounds(const QImage& page) {
    QRect bounds;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) < 240) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

/// Mean grey-level difference per pixel: small when the page shows what the window shows.
double MeanDifference(const QImage& page, const QImage& shown) {
    double total = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            total += std::abs(qGray(page.pixel(x, y)) - qGray(shown.pixel(x, y)));
        }
    }
    return total / (shown.width() * shown.height());
}

class CupsPrint : public WindowTest {
protected:
    void SetUp() override {
        if (!QFileInfo(qEnvironmentVariable("CUPS_SERVER")).exists()) {
            GTEST_SKIP() << "no private print service running (CUPS_SERVER)";
        }
        WindowTest::SetUp();
        window->PrinterSetupDialog1->runDialog = [this](QPrinter&, QWidget*) {
            ++dialogRuns;
            return true; // the person presses OK on the printer the dialog offers
        };
    }

    int dialogRuns = 0;
};

TEST_F(CupsPrint, DefaultQueue_OnePageWithTheWindowAndItsTexts) {
    const QString output = qEnvironmentVariable("KVX_TEST_PDF_OUTPUT");
    ASSERT_FALSE(output.isEmpty());
    QDir(output).removeRecursively();
    QDir().mkpath(output);

    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(dialogRuns, 1);
    const QString pdf = AwaitPdf(output);
    ASSERT_FALSE(pdf.isEmpty()) << "CUPS-PDF wrote nothing into " << output.toStdString();

    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
    RunTool("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, output + "/page"});
    const QImage page = QImage(output + "/page.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    const QRect printable = window->PrinterSetupDialog1->Printer().pageLayout().paintRectPixels(96);
    const QRect ink = InkBounds(page);
    EXPECT_NEAR(ink.left(), printable.left(), 2);
    EXPECT_NEAR(ink.top(), printable.top(), 2);
    EXPECT_NEAR(ink.width(), 720, 2) << ink.left(); // 7.5 in
    EXPECT_NEAR(ink.height(), 441, 2);              // 4.59375 in
    // CUPS-PDF turns text into outlines, so the page is compared with what the window shows.
    const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(MeanDifference(page.copy(QRect(printable.topLeft(), shown.size())), shown), 8.0);
}

TEST_F(CupsPrint, NoDefaultPrinter_ErrorAndNoJob) {
    const ShownErrorBox box =
        CatchErrorBox([this] { QTest::mouseClick(window->BitBtn1, Qt::LeftButton); });
    EXPECT_EQ(box.text, "Aktuell ist kein Standarddrucker ausgewählt.");
    EXPECT_EQ(dialogRuns, 0);
    EXPECT_TRUE(RunTool("lpstat", {"-W", "all", "-o"}).trimmed().isEmpty());
}

} // namespace
