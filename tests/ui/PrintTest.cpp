/*
 * Prints the window into PDF files and checks the pages, the error boxes and how often the dialog
 * ran. The setup dialog asks two replaceable functions in Access whether there is a default
 * printer and what the user chose, so most tests need neither a printer nor a person; one test
 * opens the real dialog to look at its controls. The files go into a temporary folder that lasts
 * for one test, and poppler's tools read them back.
 */
#include "PrintedPage.h"
#include "WindowFixture.h"
#include "platform/PrinterSetupDialog.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <functional>

namespace {

class PrintTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Makes the outcome independent of the printers on the machine; the test for a missing
        // default printer replaces this answer again.
        dialog().Access.HasDefaultPrinter = [] { return true; };
    }

    // Returns a reference, so functions assigned through it reach the very dialog the window uses.
    PrinterSetupDialog& dialog() { return *window->PrinterSetupDialog1; }

    /// The person confirms the dialog, having chosen to print into a PDF file at path.
    void ConfirmPrintingTo(const QString& path) {
        // The path is captured by value because the function runs only at the later click, when a
        // temporary such as the one passed for "never.pdf" is already gone.
        dialog().Access.RunDialog = [this, path](QPrinter& printer, QWidget*) {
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
    // Stops the test here if the dialog did not run, since there would be no PDF to read.
    ASSERT_EQ(dialogRuns, 1);

    ExpectPageShowsWindow(pdf, dialog().Printer().pageLayout(), *window, 6.0);
}

TEST_F(PrintTest, Print_NoDefaultPrinterGivesErrorAndPrintsNothing) {
    dialog().Access.HasDefaultPrinter = [] { return false; };
    // The dialog would accept if it were asked, so zero runs below show that the printer check
    // comes before it.
    ConfirmPrintingTo(folder.filePath("never.pdf"));
    const ShownErrorBox box =
        CatchErrorBox([this] { QTest::mouseClick(window->BitBtn1, Qt::LeftButton); });
    EXPECT_EQ(box.text, "Aktuell ist kein Standarddrucker ausgewählt.");
    EXPECT_EQ(dialogRuns, 0);
    EXPECT_FALSE(QFile::exists(folder.filePath("never.pdf")));
}

TEST_F(PrintTest, Print_JobThatCannotStartGivesError) {
    // The folders in this path do not exist, so the PDF file cannot be opened for writing and the
    // job fails at its start.
    ConfirmPrintingTo(folder.filePath("missing/folder/page.pdf"));
    const ShownErrorBox box =
        CatchErrorBox([this] { QTest::mouseClick(window->BitBtn1, Qt::LeftButton); });
    EXPECT_EQ(box.text, "Der Drucker druckt aktuell nicht.");
}

TEST_F(PrintTest, Print_CancelledDialogPrintsNothing) {
    // The comma expression counts the run and then returns false, the answer of a cancelled
    // dialog.
    dialog().Access.RunDialog = [this](QPrinter&, QWidget*) { return ++dialogRuns, false; };
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(dialogRuns, 1);
    // No output name was chosen, so the whole folder is checked rather than one file.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(PrintTest, CtrlP_PrintsLikeTheButtonAfterLeavingTheField) {
    const QString pdf = folder.filePath("shortcut.pdf");
    ConfirmPrintingTo(pdf);
    TypeInto(window->Edit3, "0x105");
    // The field still has the focus when the shortcut arrives, so the result expected below shows
    // that the typed text was taken over before printing.
    QTest::keyClick(window->Edit3, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogRuns, 1);
    EXPECT_EQ(Hex(), "0x4A1E");
    ExpectPageShowsWindow(pdf, dialog().Printer().pageLayout(), *window, 6.0);
}

/// Runs the real print dialog and hands it to inspect before cancelling it.
void InspectDialog(PrinterSetupDialog& setup, QWidget* parent,
                   const std::function<void(QPrintDialog&)>& inspect) {
    bool inspected = false;
    // Execute blocks until the dialog closes, so the inspection must be queued before the call;
    // the zero timer fires once the dialog's event loop is running.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            inspect(*dialog);
            inspected = true;
            dialog->reject();
        }
    });
    EXPECT_FALSE(setup.Execute(parent));
    // Without this the test would pass even if no print dialog had been found and nothing
    // inspected.
    EXPECT_TRUE(inspected);
}

/// Only the window's one page is ever printed, so the dialog offers no choice of pages that the
/// print would ignore: no selection, no current page, and a range can only be page 1. Copies stay.
TEST_F(PrintTest, Dialog_OffersNoChoiceOfPagesButCopies) {
    InspectDialog(dialog(), window.get(), [](QPrintDialog& shown) {
        // These are object names inside Qt's own print dialog. A failing ASSERT in this lambda
        // leaves only the lambda, so InspectDialog still goes on to reject the dialog and the test
        // does not hang.
        for (const char* hidden : {"printSelection", "printCurrentPage", "collate"}) {
            const auto* control = shown.findChild<QWidget*>(hidden);
            ASSERT_NE(control, nullptr) << hidden;
            // isHidden tells whether the control itself was hidden; isVisible would also be false
            // for one that merely sits on a tab not in front.
            EXPECT_TRUE(control->isHidden()) << hidden;
        }
        for (const char* bound : {"from", "to"}) {
            const auto* page = shown.findChild<QSpinBox*>(bound);
            ASSERT_NE(page, nullptr) << bound;
            EXPECT_EQ(page->maximum(), 1) << bound;
        }
        const auto* copies = shown.findChild<QSpinBox*>("copies");
        ASSERT_NE(copies, nullptr);
        EXPECT_TRUE(copies->isEnabled() && !copies->isHidden());
    });
}

/// Copies chosen in the dialog are printed, each an identical page of the one job.
TEST_F(PrintTest, Print_EachCopyIsOneIdenticalPage) {
    const QString pdf = folder.filePath("copies.pdf");
    dialog().Access.RunDialog = [&pdf](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setCopyCount(3);
        return true;
    };
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+3\\n")));
    const QImage first = PageAt96Dpi(pdf);
    for (const int page : {2, 3}) {
        // Giving the same number to -f and -l renders just that page. The image is compared
        // without tolerance, as the same tool draws both pages at the same resolution.
        RunTool("pdftoppm", {"-r", "96", "-png", "-singlefile", "-f", QString::number(page), "-l",
                             QString::number(page), pdf, pdf + "-other"});
        EXPECT_EQ(QImage(pdf + "-other.png").convertToFormat(QImage::Format_RGB32), first)
            << "page " << page;
    }
}

} // namespace
