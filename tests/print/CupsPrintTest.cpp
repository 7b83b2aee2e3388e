// Printing through a real print service: a private CUPS scheduler whose default queue is CUPS-PDF
// (see cups-start.sh). The person's OK in the printer dialog is the only stand-in.

#include "platform/PrinterSetupDialog.h"
#include "ui/PrintedPage.h"
#include "ui/WindowFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>

namespace {

/// Whether the file is a whole PDF: it ends with the end-of-file mark that its writer puts last.
bool IsWholePdf(const QString& path) {
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly) || !pdf.seek(std::max<qint64>(0, pdf.size() - 16))) {
        return false;
    }
    return pdf.readAll().trimmed().endsWith("%%EOF");
}

/// The first PDF that appears in folder within a minute, once CUPS-PDF has finished writing it.
/// Finished is its end mark, not a pause in the writing, which a slow or busy machine may make.
QString AwaitPdf(const QString& folder) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        const QFileInfoList files = QDir(folder).entryInfoList({"*.pdf"}, QDir::Files);
        if (!files.isEmpty() && IsWholePdf(files.front().filePath())) {
            return files.front().filePath();
        }
        QTest::qWait(250);
    }
    return {};
}

class CupsPrint : public WindowTest {
protected:
    void SetUp() override {
        if (!QFileInfo(qEnvironmentVariable("CUPS_SERVER")).exists()) {
            GTEST_SKIP() << "no private print service running (CUPS_SERVER)";
        }
        WindowTest::SetUp();
        window->PrinterSetupDialog1->Access.RunDialog = [this](QPrinter&, QWidget*) {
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

    // CUPS-PDF turns text into outlines, so the page is compared with what the window shows.
    ExpectPageShowsWindow(pdf, window->PrinterSetupDialog1->Printer().pageLayout(), *window, 8.0);
}

TEST_F(CupsPrint, NoDefaultPrinter_ErrorAndNoJob) {
    const ShownErrorBox box =
        CatchErrorBox([this] { QTest::mouseClick(window->BitBtn1, Qt::LeftButton); });
    EXPECT_EQ(box.text, "Aktuell ist kein Standarddrucker ausgewählt.");
    EXPECT_EQ(dialogRuns, 0);
    EXPECT_TRUE(RunTool("lpstat", {"-W", "all", "-o"}).trimmed().isEmpty());
}

} // namespace
