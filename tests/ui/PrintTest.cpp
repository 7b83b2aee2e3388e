#include "PrintedPage.h"
#include "WindowFixture.h"
#include "platform/PrinterSetupDialog.h"

#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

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

    ExpectPageShowsWindow(pdf, dialog().Printer().pageLayout(), *window, 6.0);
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
    ExpectPageShowsWindow(pdf, dialog().Printer().pageLayout(), *window, 6.0);
}

} // namespace
