// The window with a device configuration file: opened by Ctrl+O, by dropping it or directly, and
// written back by Ctrl+S.

#include "ui/DcfWindowFile.h"

#include "ModalAnswers.h"
#include "WindowFixture.h"
#include "common/Exception.h"
#include "dcf/DcfCheck.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfFile.h"
#include "i18n/ApplyLanguage.h"
#include "signature/NumberText.h"
#include "signature/SignatureLayouts.h"
#include "ui/DcfResultsDialog.h"
#include "ui/QtText.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QListWidget>
#include <QMimeData>
#include <QPalette>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QUrl>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DcfWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        dcf = std::filesystem::path(settingsFolder.path().toStdString()) / "axis2.dcf";
        std::filesystem::copy_file(KVX_TEST_DATA_DIR "/kvx-node5.dcf", dcf);
    }

    /// Runs action, answering its dialogs; returns the texts of the message boxes.
    QStringList Answering(std::deque<ModalAnswers::Handler> handlers,
                          const std::function<void()>& action) {
        return ::Answering(*window, std::move(handlers), action);
    }

    void ExpectFileShown() {
        EXPECT_EQ(window->Edit3->text(), "0x105"); // $NODEID+0x100 at node 5
        EXPECT_EQ(window->Edit2->text(), "0x19");
        EXPECT_EQ(window->Edit17->text(), "0x12345678");
        EXPECT_EQ(window->Edit19->text(), "0x12345678");
        EXPECT_EQ(window->Edit26->text(), "0x64");
        EXPECT_EQ(Hex(), "0x4A1E");
    }

    std::filesystem::path dcf;
};

TEST_F(DcfWindowTest, Open_FieldsOfAllTabsAndTheResults) {
    const QStringList texts =
        Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    ExpectFileShown();
    ASSERT_EQ(texts.size(), 1);
    const QStringList rows = texts[0].split('\n');
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], "SRD01 - 13FF/01 | 13FFsub1 | 0x4A1E | 0x4A1E | ok | ");
    EXPECT_EQ(rows[3], "Safety speed - 61FF/02 | 61FFsub2 | 0x5806 | 0x5806 | ok | ");
}

TEST_F(DcfWindowTest, OpenInGerman_ResultsInGerman) {
    window->ComboBox1->setCurrentIndex(0);
    window->ComboBox1Change(window->ComboBox1);
    const QStringList texts =
        Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains("13FFsub2 | 0xB5BA | 0xB5BA | stimmt")) << texts[0].toStdString();
}

/// Each verdict at a glance: its own colour and icon, a refusal's reason in the table, what to do
/// next, and signing offered only where it would write something.
TEST_F(DcfWindowTest, Results_VerdictsDrawnApartWithReasonsAndNextSteps) {
    std::string text = ReadText(dcf);
    const std::string cobId = "PDOMapping=0\r\nParameterValue=0x111";
    text.replace(text.find(cobId), cobId.size(), "PDOMapping=0\r\nParameterValue=0x110");
    text.replace(text.find("ParameterValue=0xBB6D"), 21, "ParameterValue=0xBB6E");
    std::ofstream(dcf, std::ios::binary | std::ios::trunc) << text;
    const auto inspect = [](QWidget* modal) {
        auto* results = qobject_cast<DcfResultsDialog*>(modal);
        ASSERT_NE(results, nullptr);
        const QTableWidget& table = results->Table();
        std::set<QRgb> colours;
        for (int row = 0; row < table.rowCount(); ++row) {
            colours.insert(table.item(row, 4)->background().color().rgb());
            EXPECT_FALSE(table.item(row, 4)->icon().isNull());
        }
        EXPECT_EQ(colours.size(), 3u); // ok, refused, mismatch
        EXPECT_TRUE(table.item(1, 5)->text().contains("1302sub5"))
            << table.item(1, 5)->text().toStdString();
        // The long reason wraps within the dialog rather than running past its edge.
        EXPECT_LE(table.columnViewportPosition(5) + table.columnWidth(5),
                  table.viewport()->width());
        EXPECT_GT(table.rowHeight(1), 2 * table.fontMetrics().height());
        const QString next = results->findChild<QLabel*>("nextSteps")->text();
        EXPECT_TRUE(next.contains("refused: correct the value")) << next.toStdString();
        EXPECT_TRUE(next.contains("mismatch: "));
        // A refused signature blocks signing the file as it is.
        EXPECT_FALSE(results->findChild<QPushButton*>("signAndSave")->isEnabled());
        results->reject();
    };
    Answering({inspect}, [this] { window->ConfigurationFile->Open(dcf); });
}

/// With German chosen, the reasons of the core come in German too.
TEST_F(DcfWindowTest, ResultsInGerman_ReasonsInGerman) {
    std::string text = ReadText(dcf);
    const std::string cobId = "PDOMapping=0\r\nParameterValue=0x111";
    text.replace(text.find(cobId), cobId.size(), "PDOMapping=0\r\nParameterValue=0x110");
    std::ofstream(dcf, std::ios::binary | std::ios::trunc) << text;
    window->ComboBox1->setCurrentIndex(0);
    window->ComboBox1Change(window->ComboBox1);
    const QStringList texts =
        Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains("1302sub5, Zeile 279 (COB-ID 1): 272 (0x110) wird nicht "
                                  "angenommen; angenommen werden: ungerade Werte von 257 (0x101) "
                                  "bis 383 (0x17F)"))
        << texts[0].toStdString();
}

/// "Sign and save" signs the file, and a short note says that it now checks right.
TEST_F(DcfWindowTest, Results_SignAndSaveWritesAndSaysSo) {
    std::string text = ReadText(dcf);
    text.replace(text.find("ParameterValue=0xBB6D"), 21, "ParameterValue=0xBB6E");
    std::ofstream(dcf, std::ios::binary | std::ios::trunc) << text;
    const auto sign = [](QWidget* modal) {
        auto* button = modal->findChild<QPushButton*>("signAndSave");
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        // Queued, as a click from the user is: its dialogs must not run inside this answer.
        QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
    };
    // The results stay open with the new verdicts, so the record of the signed file is at hand.
    const auto signedNow = [](QWidget* modal) {
        EXPECT_FALSE(modal->findChild<QPushButton*>("signAndSave")->isEnabled());
        qobject_cast<QDialog*>(modal)->reject();
    };
    const QStringList texts = Answering({sign, Press(QMessageBox::Yes), Dismiss, signedNow},
                                        [this] { window->ConfigurationFile->Open(dcf); });
    ASSERT_EQ(texts.size(), 4);
    EXPECT_TRUE(texts[1].contains("61FFsub1: 0xBB6E → 0xBB6D")) << texts[1].toStdString();
    EXPECT_EQ(texts[2].toStdString(),
              dcf.string() + " is saved; every signature it holds checks right.");
    EXPECT_TRUE(texts[3].contains("61FFsub1 | 0xBB6D | 0xBB6D | ok")) << texts[3].toStdString();
    EXPECT_EQ(CheckDcf(DcfDocument(ReadText(dcf)))[kPositionTab].verdict, DcfVerdict::Ok);
}

/// "Save report…" asks where the record goes, writes it there and says where.
TEST_F(DcfWindowTest, Results_SaveReportSaysWhereItWrote) {
    const QString pdf = QString::fromStdString((dcf.parent_path() / "record.pdf").string());
    const auto report = [](QWidget* modal) {
        QMetaObject::invokeMethod(modal->findChild<QPushButton*>("saveReport"), &QPushButton::click,
                                  Qt::QueuedConnection);
    };
    const auto choose = [&pdf](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The record's name says what it records and when.
        EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(
            "/axis2-record-" + QDate::currentDate().toString(Qt::ISODate) + ".pdf"))
            << dialog->selectedFiles().value(0).toStdString();
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        dialog->selectFile(pdf);
        QMetaObject::invokeMethod(dialog, "accept");
    };
    const auto close = [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); };
    const QStringList texts = Answering({report, choose, Dismiss, close},
                                        [this] { window->ConfigurationFile->Open(dcf); });
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[1], "The record is saved in " + pdf + ".");
    EXPECT_TRUE(std::filesystem::exists(pdf.toStdString()));
}

/// What a PDF tool reads of the file: its text, or one of its pages' (from 1), or its properties.
QString PdfTool(const QString& tool, QStringList arguments) {
    QProcess process;
    process.start(tool, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << tool.toStdString() << " did not run";
    EXPECT_EQ(process.exitCode(), 0);
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// The PDF's text, or the page's; with layout, each table row on a line of its own.
QString PdfText(const std::filesystem::path& pdf, int page = 0, bool layout = false) {
    QStringList arguments{QString::fromStdString(pdf.string()), "-"};
    if (layout) {
        arguments.prepend("-layout");
    }
    if (page > 0) {
        arguments =
            QStringList{"-f", QString::number(page), "-l", QString::number(page)} + arguments;
    }
    return PdfTool("pdftotext", arguments);
}

/// The commissioning record, read back as text: what it is valid for, the tool, the file and its
/// SHA-256, the device and its node in labelled rows, the time with its zone, the four signatures
/// with every entry they cover decoded, 13FE, every page's head and foot, what the assessor fills
/// in, and the two sign-off blocks on a page that holds more than them.
TEST_F(DcfWindowTest, Report_PdfHoldsWhatAnAssessorReads) {
    Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    const std::filesystem::path pdf = dcf.parent_path() / "record.pdf";
    window->ConfigurationFile->SaveReport(pdf);
    const QString record = PdfText(pdf);
    const QByteArray checksum = QCryptographicHash::hash(QByteArray::fromStdString(ReadText(dcf)),
                                                         QCryptographicHash::Sha256)
                                    .toHex();
    const QString tool = "kvx-crc " KVX_VERSION;
    for (const QString& expected : {QString("Commissioning record"),
                                    QString("All signatures right"),
                                    tool,
                                    QString("Information direction"),
                                    QString::fromLatin1(checksum),
                                    QString("0x4A1E"),
                                    QString("0xB5BA"),
                                    QString("0xBB6D"),
                                    QString("0x5806"),
                                    QString("valid (13FE): 0xA5"),
                                    QString("Serial number"),
                                    QString("Firmware version"),
                                    QString("Reason for the change"),
                                    QString("Previous record replaced"),
                                    QString("Safety functions tested"),
                                    QString("Expected result"),
                                    QString("Prepared by"),
                                    QString("Checked by"),
                                    QString("Signature"),
                                    QString("Final verdict")}) {
        EXPECT_TRUE(record.contains(expected)) << expected.toStdString();
    }
    EXPECT_TRUE(record.contains(
        QRegularExpression("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d")));
    // Row by row: the device and its node labelled, and what each covered value means, the SRDO
    // mappings entry by entry.
    const QString rows = PdfText(pdf, 0, true);
    for (const char* row :
         {"File +axis2.dcf\n", "Vendor +Ombrix GmbH \\(0x000004A7\\)",
          "Product +KVX \\(0x00000406\\)", "Revision +0x00010000", "Node name +KVX axis 2",
          "Node-ID +5", "Bit rate +250 kbit/s", "Information direction +1301sub1 +0x1 +transmit",
          "Refresh time +1301sub2 +0x19 +25 ms", "SRVT +1302sub3 +0x14 +20 ms",
          "Number of mapped entries +1381sub0 +0x2",
          "Mapped entry 1 +1381sub1 +0x61280120 +6128sub1, 32 bits",
          "Mapped entry 2 +1382sub2 +0x61270110 +6127sub1, 16 bits",
          "Highest sub-index +6101sub0 +0x7",
          "Safety preset value +6102sub1 +0x12345678 +305419896"}) {
        EXPECT_TRUE(rows.contains(QRegularExpression(row))) << row;
    }
    const QString properties = PdfTool("pdfinfo", {QString::fromStdString(pdf.string())});
    EXPECT_TRUE(properties.contains(QRegularExpression("Creator: +" + tool)));
    EXPECT_TRUE(properties.contains(QRegularExpression("Title: +.*" + tool)));

    const int pages = record.count("Page ");
    ASSERT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfText(pdf, page);
        EXPECT_TRUE(text.contains("axis2.dcf · SHA-256 " + checksum.left(16)));
        EXPECT_TRUE(text.contains(QString("Page %1 of %2").arg(page).arg(pages)));
        // A signature's verdict stands on the page of its table.
        const QStringList lines = text.split('\n');
        const qsizetype verdict = lines.indexOf(QRegularExpression("^Stored: .*"));
        const qsizetype table = lines.indexOf(QRegularExpression("^Parameter$"));
        EXPECT_FALSE(verdict >= 0 && (table < 0 || table > verdict)) << page;
    }
    EXPECT_TRUE(PdfText(pdf, pages).contains("Checked by"));
    // The write plan, write by write, from SRDO 1 switched off to 13FEh last.
    for (const char* write :
         {"Order of writing to the device", "Put the node into PRE-OPERATIONAL",
          "1 +1301sub1 +u8 +0x0 +SRDO 1 o", "14 +13FFsub2 +u16 +0xB5BA +SRDO 2's signature",
          "21 +6102sub1 +u32 +0x12345678", "24 +13FEsub0 +u8 +0xA5 +con",
          "store the parameters \\(1010sub1\\)"}) {
        EXPECT_TRUE(rows.contains(QRegularExpression(write))) << write;
    }
}

/// A right file's results show its write plan, and the concise DCF saved of it is what the
/// command line reads back as configuring the file, and what its record names; a file that is
/// not right has no plan, and says why.
TEST_F(DcfWindowTest, Results_WritePlanAndConciseDcf) {
    const auto inspect = [](bool right) {
        return [right](QWidget* modal) {
            auto* results = qobject_cast<DcfResultsDialog*>(modal);
            ASSERT_NE(results, nullptr);
            const QTableWidget& plan = results->Plan();
            const QLabel* noPlan = results->findChild<QLabel*>("noPlan");
            EXPECT_EQ(results->findChild<QPushButton*>("saveConcise")->isEnabled(), right);
            EXPECT_EQ(plan.isVisibleTo(results), right);
            if (right) {
                ASSERT_EQ(plan.rowCount(), 24);
                EXPECT_EQ(plan.item(0, 1)->text(), "1301sub1");
                EXPECT_EQ(plan.item(23, 1)->text(), "13FEsub0");
                EXPECT_EQ(plan.item(23, 3)->text(), "0xA5");
            } else {
                EXPECT_TRUE(
                    noPlan->text().startsWith("Write plan: no plan, as not every signature"))
                    << noPlan->text().toStdString();
            }
            results->reject();
        };
    };
    Answering({inspect(true)}, [this] { window->ConfigurationFile->Open(dcf); });
    const std::filesystem::path concise = dcf.parent_path() / "axis2.bin";
    window->ConfigurationFile->SaveConcise(concise);
    const std::string bytes = ReadText(concise);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x18\x00\x00\x00", 4));
    const std::filesystem::path pdf = dcf.parent_path() / "record.pdf";
    window->ConfigurationFile->SaveReport(pdf);
    const QByteArray checksum =
        QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
            .toHex();
    EXPECT_TRUE(PdfText(pdf).simplified().contains("concise DCF axis2.bin, SHA-256 " + checksum))
        << PdfText(pdf).toStdString();

    std::string text = ReadText(dcf);
    text.replace(text.find("ParameterValue=0xBB6D"), 21, "ParameterValue=0xBB6E");
    std::ofstream(dcf, std::ios::binary | std::ios::trunc) << text;
    Answering({inspect(false)}, [this] { window->ConfigurationFile->Open(dcf); });
    EXPECT_THROW(window->ConfigurationFile->SaveConcise(concise), Exception);
    EXPECT_EQ(ReadText(concise), bytes);
    window->ConfigurationFile->SaveReport(pdf);
    EXPECT_FALSE(PdfText(pdf).contains("concise DCF"));
}

/// A record of a file whose signatures are not all right says so at its top; in German, all of it
/// is German.
TEST_F(DcfWindowTest, Report_NotSignedYet_SaysItIsNotValidInTheWindowsLanguage) {
    std::string text = ReadText(dcf);
    text.replace(text.find("ParameterValue=0xBB6D"), 21, "ParameterValue=0xBB6E");
    std::ofstream(dcf, std::ios::binary | std::ios::trunc) << text;
    Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    const std::filesystem::path pdf = dcf.parent_path() / "record.pdf";
    window->ConfigurationFile->SaveReport(pdf);
    EXPECT_TRUE(PdfText(pdf, 1).contains(
        "Not valid for commissioning: Safety position - 61FF/01 mismatch"));
    // Every page says it, none of it can be signed, and the advice fits the verdict.
    const QStringList pages = PdfText(pdf).split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains("NOT VALID FOR COMMISSIONING – DO NOT SIGN"))
            << page.toStdString();
    }
    const QString english = pages.join('\n');
    EXPECT_TRUE(
        english.contains("mismatch: check that the parameters above are the ones intended"));
    EXPECT_FALSE(english.contains("signing cannot help"));
    EXPECT_TRUE(english.contains("Not to be signed"));
    EXPECT_FALSE(english.contains("Prepared by"));

    window->ComboBox1->setCurrentIndex(0);
    window->ComboBox1Change(window->ComboBox1);
    window->ConfigurationFile->SaveReport(pdf);
    const QString german = PdfText(pdf);
    for (const char* expected :
         {"Inbetriebnahmeprotokoll", "Nicht gültig für die Inbetriebnahme", "NICHT UNTERSCHREIBEN",
          "Nicht zu unterschreiben", "Seite 1 von", "Informationsrichtung"}) {
        EXPECT_TRUE(german.contains(QString::fromUtf8(expected))) << expected;
    }
}

/// A file name too long for a line wraps in every page's head, and none of it is lost.
TEST_F(DcfWindowTest, Report_LongFileName_WrapsInTheHead) {
    const std::string name = std::string(140, 'x') + "-axis2.dcf";
    const std::filesystem::path longer = dcf.parent_path() / name;
    std::filesystem::copy_file(dcf, longer);
    Answering({Dismiss}, [&] { window->ConfigurationFile->Open(longer); });
    const std::filesystem::path pdf = dcf.parent_path() / "record.pdf";
    window->ConfigurationFile->SaveReport(pdf);
    const QStringList pages = PdfText(pdf).split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    for (const QString& page : pages) {
        QString text = page;
        text.remove(QRegularExpression("\\s"));
        EXPECT_TRUE(text.contains(QString::fromStdString(name) + "·SHA-256"));
    }
}

/// The advice of a record that is not valid fits its verdict: a refused or missing value is mended
/// in the file, never by signing.
TEST_F(DcfWindowTest, Report_AdviceFitsTheVerdict) {
    const struct {
        const char* from;
        const char* to;
        const char* advice;
        const char* reason;
    } cases[] = {
        {"ParameterValue=0x14\r", "ParameterValue=0x15\r", "signing cannot help", "sub3, line"},
        {"[6101sub5]", "[6101sub5x]", "missing; add them to the",
         "6101sub5 (integration-time) is missing"},
    };
    const std::string signed_ = ReadText(dcf);
    for (const auto& c : cases) {
        std::string text = signed_;
        text.replace(text.find(c.from), std::strlen(c.from), c.to);
        std::ofstream(dcf, std::ios::binary | std::ios::trunc) << text;
        Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
        const std::filesystem::path pdf = dcf.parent_path() / "record.pdf";
        window->ConfigurationFile->SaveReport(pdf);
        const QString record = PdfText(pdf).simplified();
        EXPECT_TRUE(record.contains(c.advice)) << c.to;
        EXPECT_TRUE(record.contains(c.reason)) << c.to;
        EXPECT_FALSE(record.contains("then sign the file")) << c.to;
        EXPECT_FALSE(record.contains("Serial number")) << c.to;
    }
}

/// With German chosen, Qt's own buttons speak German too, and English again after.
TEST_F(DcfWindowTest, German_ToolkitButtonsInGerman) {
    QString yes;
    const auto readYes = [&yes](QWidget* modal) {
        yes = qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Yes)->text();
        Press(QMessageBox::No)(modal);
    };
    Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    TypeInto(window->Edit2, "0x32");
    for (const auto& [language, expected] : {std::pair{0, "&Ja"}, std::pair{1, "&Yes"}}) {
        window->ComboBox1->setCurrentIndex(language);
        window->ComboBox1Change(window->ComboBox1);
        Answering({readYes}, [this] { window->ConfigurationFile->Save(); });
        EXPECT_EQ(yes.toStdString(), expected);
    }
}

TEST_F(DcfWindowTest, CtrlO_ChosenFileOpens) {
    const auto choose = [this](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->nameFilters().join(' ').contains("*.dcf *.eds"));
        dialog->selectFile(QString::fromStdString(dcf.string()));
        QMetaObject::invokeMethod(dialog, "accept");
    };
    Answering({choose, Dismiss},
              [this] { QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier); });
    ExpectFileShown();
}

/// The Options / Info tab says which file is open, and its buttons open a file and save into it
/// as Ctrl+O and Ctrl+S do, in the window's language.
TEST_F(DcfWindowTest, OptionsTab_ShowsTheFileAndItsButtonsOpenAndSave) {
    auto* name = window->findChild<QLabel*>("DcfFileName");
    auto* open = window->findChild<QPushButton*>("DcfOpenButton");
    auto* save = window->findChild<QPushButton*>("DcfSaveButton");
    ASSERT_TRUE(name != nullptr && open != nullptr && save != nullptr);
    EXPECT_EQ(name->text(), "No file open");
    EXPECT_FALSE(save->isEnabled());

    window->PageControl1->setCurrentIndex(4);
    const auto choose = [this](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(dcf.string()));
        QMetaObject::invokeMethod(dialog, "accept");
    };
    Answering({choose, Dismiss}, [open] { QTest::mouseClick(open, Qt::LeftButton); });
    EXPECT_EQ(window->Edit3->text(), "0x105");
    EXPECT_EQ(name->text(), "axis2.dcf");
    EXPECT_EQ(name->toolTip(), QString::fromStdString(dcf.string()));
    ASSERT_TRUE(save->isEnabled());

    TypeInto(window->Edit2, "0x32");
    EXPECT_EQ(name->text(), "axis2.dcf – fields edited, not saved");
    window->PageControl1->setCurrentIndex(4);
    const QStringList texts =
        Answering({Press(QMessageBox::No)}, [save] { QTest::mouseClick(save, Qt::LeftButton); });
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("Change these values in")) << texts[0].toStdString();

    window->ComboBox1->setCurrentIndex(0);
    window->ComboBox1Change(window->ComboBox1);
    EXPECT_EQ(save->text(), "Speichern");
    EXPECT_EQ(name->text(), QString::fromUtf8("axis2.dcf – Felder geändert, nicht gespeichert"));
    Answering({Press(QMessageBox::Yes), Dismiss},
              [save] { QTest::mouseClick(save, Qt::LeftButton); });
    EXPECT_EQ(name->text(), "axis2.dcf");
}

/// Drops the files on the window, straight to it, as the drag and drop machinery hands them on at
/// the end of a drag; whether the window took them.
bool DropOn(QWidget& window, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) {
        urls << QUrl::fromLocalFile(file);
    }
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(&window)->event(&enter);
    QDropEvent event(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    event.ignore();
    static_cast<QObject*>(&window)->event(&event);
    return enter.isAccepted() && event.isAccepted();
}

TEST_F(DcfWindowTest, Drop_DcfOpensOtherFilesDoNot) {
    const auto drop = [this](const QString& file) { return DropOn(*window, {file}); };
    EXPECT_FALSE(drop(settingsFolder.filePath("notes.txt")));
    EXPECT_EQ(window->Edit3->text(), "0x101");
    Answering({Dismiss}, [&] { EXPECT_TRUE(drop(QString::fromStdString(dcf.string()))); });
    ExpectFileShown();
}

/// The network's dialog as a user reads it: a row per node, then the findings.
struct NetworkShown {
    QStringList files;
    /// Each node's signatures with their verdicts.
    QStringList verdicts;
    QStringList findings;
    /// The findings drawn in a colour of their own.
    QStringList coloured;
    QString header;
};

/// Answers a save dialog with the file.
ModalAnswers::Handler SaveAs(const std::filesystem::path& file) {
    return [file](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(file.string()));
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

void CloseDialog(QWidget* modal) {
    qobject_cast<QDialog*>(modal)->reject();
}

ModalAnswers::Handler ReadNetwork(NetworkShown& shown, bool thenSaveReport) {
    return [&shown, thenSaveReport](QWidget* modal) {
        const auto* table = modal->findChild<QTableWidget*>("networkNodes");
        const auto* list = modal->findChild<QListWidget*>("networkFindings");
        ASSERT_NE(table, nullptr);
        ASSERT_NE(list, nullptr);
        shown.header = table->horizontalHeaderItem(0)->text();
        for (int row = 0; row < table->rowCount(); ++row) {
            shown.files << table->item(row, 1)->text();
            shown.verdicts << table->item(row, 5)->text();
        }
        for (int row = 0; row < list->count(); ++row) {
            shown.findings << list->item(row)->text();
            if (list->item(row)->foreground().style() != Qt::NoBrush) {
                shown.coloured << list->item(row)->text();
            }
        }
        if (thenSaveReport) {
            QMetaObject::invokeMethod(modal->findChild<QPushButton*>("saveReport"),
                                      &QPushButton::click, Qt::QueuedConnection);
        } else {
            qobject_cast<QDialog*>(modal)->reject();
        }
    };
}

/// A folder dropped on the window shows the network: a row per node and its findings, and its
/// record holds the network page and a page per node.
TEST_F(DcfWindowTest, DropNetworkFolder_SummaryAndRecordOfEveryNode) {
    const std::filesystem::path pdf = dcf.parent_path() / "network.pdf";
    NetworkShown shown;
    Answering({ReadNetwork(shown, true), SaveAs(pdf), Dismiss, CloseDialog},
              [this] { EXPECT_TRUE(DropOn(*window, {KVX_TEST_DATA_DIR "/network"})); });
    EXPECT_EQ(shown.files, QStringList({"brake-node20.dcf", "door-node33.dcf", "drive-node10.dcf",
                                        "io-node7.dcf", "plc-node12.dcf", "sensor-node1.dcf"}));
    EXPECT_EQ(shown.findings, QStringList({"The network has no fault."}));
    // The window's own file is not touched by a network.
    EXPECT_EQ(window->ConfigurationFile->Path(), std::filesystem::path());

    const QString record = PdfText(pdf);
    EXPECT_TRUE(record.contains("Commissioning record of the safety network"));
    EXPECT_TRUE(record.contains("no fault in the network: the record is valid"));
    EXPECT_FALSE(record.contains("NOT VALID"));
    EXPECT_TRUE(record.contains("Prepared by"));
    // Page 1, the one that is signed: each node's verdict and 13FEh.
    EXPECT_TRUE(PdfText(pdf, 1).contains("13FEsub0")) << PdfText(pdf, 1).toStdString();
    EXPECT_TRUE(PdfText(pdf, 1).contains("0xA5"));
    // A page for each node, opening with its file by name alone, its facts and its signatures
    // with what they cover.
    const QString rows = PdfText(pdf, 0, true);
    for (const QString& file : shown.files) {
        EXPECT_TRUE(
            rows.contains(QRegularExpression("\\f[^\\n]*\\n+" + file + "\\n+ File +" + file)))
            << file.toStdString();
    }
    EXPECT_FALSE(record.contains(QString::fromStdString(dcf.parent_path().string())));
    EXPECT_FALSE(record.contains(KVX_TEST_DATA_DIR));
    for (const char* row :
         {"Bit rate +250 kbit/s", "13FEsub0 +0xA5", "direction +1301sub1 +0x2 +receive",
          "refresh-time +1301sub2 +0x28 +40 ms",
          "Mapped entry 1 +1381sub1 +0x60000120 +6000sub1, 32 bits",
          "Speed source selector|speed source selector"}) {
        EXPECT_TRUE(rows.contains(QRegularExpression(row))) << row;
    }
    EXPECT_TRUE(PdfText(pdf, 1).contains("6 nodes"));
}

/// Files or a folder named when the program starts: one file opens, several or a folder are a
/// network.
TEST_F(DcfWindowTest, OpenOperands_OneFileOpensAFolderIsANetwork) {
    NetworkShown shown;
    Answering({ReadNetwork(shown, false)}, [this] {
        window->ConfigurationFile->OpenOperands(
            std::vector<std::filesystem::path>{KVX_TEST_DATA_DIR "/network"});
    });
    EXPECT_EQ(shown.files.size(), 6);
    EXPECT_EQ(window->ConfigurationFile->Path(), std::filesystem::path());

    Answering({Dismiss}, [this] { window->ConfigurationFile->OpenOperands(std::vector{dcf}); });
    EXPECT_EQ(window->ConfigurationFile->Path(), dcf);
}

/// Several files dropped at once are a network too; in German, its findings and verdicts are
/// German, and so is its record, in the right plural forms.
TEST_F(DcfWindowTest, DropNetworkFilesInGerman_FindingsInGerman) {
    const std::filesystem::path folder = dcf.parent_path() / "network";
    std::filesystem::create_directory(folder);
    QStringList files;
    for (const char* name : {"brake-node20.dcf", "plc-node12.dcf", "sensor-node1.dcf"}) {
        std::filesystem::copy_file(std::string(KVX_TEST_DATA_DIR "/network/") + name,
                                   folder / name);
        files << QString::fromStdString((folder / name).string());
    }
    std::string brake = ReadText(folder / "brake-node20.dcf");
    brake.replace(brake.find("NodeID=20"), 9, "NodeID=12");
    std::ofstream(folder / "brake-node20.dcf", std::ios::binary | std::ios::trunc) << brake;
    window->ComboBox1->setCurrentIndex(0);
    window->ComboBox1Change(window->ComboBox1);
    NetworkShown shown;
    const std::filesystem::path pdf = dcf.parent_path() / "netz.pdf";
    Answering({ReadNetwork(shown, true), SaveAs(pdf), Dismiss, CloseDialog},
              [&] { EXPECT_TRUE(DropOn(*window, files)); });
    EXPECT_EQ(shown.header, "Knoten");
    EXPECT_EQ(shown.verdicts.last(),
              "SRDO 1 stimmt, SRDO 2 stimmt, Position stimmt, Geschwindigkeit stimmt");
    const QString record = PdfText(pdf).simplified();
    EXPECT_TRUE(record.contains("Nicht gültig für die Inbetriebnahme: 2 Fehler im Netz."))
        << record.toStdString();
    EXPECT_TRUE(record.contains("Sicherheitsnetz · 3 Knoten"));
    EXPECT_TRUE(shown.findings.contains(
        "Fehler: Knotennummer 12 steht in brake-node20.dcf und in plc-node12.dcf"))
        << shown.findings.join('\n').toStdString();
    // The faults stand out; the notes do not.
    EXPECT_EQ(shown.coloured, shown.findings.filter(QRegularExpression("^Fehler: ")));
    EXPECT_FALSE(shown.coloured.isEmpty());
}

/// Ctrl+S writes what the fields hold after their rules, and the signatures, once confirmed; the
/// rest of the file stays byte for byte.
TEST_F(DcfWindowTest, CtrlS_ConfirmedChangesWrittenAndTheFileChecksOk) {
    Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    const std::string before = ReadText(dcf);
    TypeInto(window->Edit2, "0x32");

    const QStringList declined = Answering({Press(QMessageBox::No)}, [this] {
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    });
    ASSERT_EQ(declined.size(), 1);
    // Old and new as the file has them, in hexadecimal too where the file writes a number
    // otherwise, with the tab whose signature covers the entry.
    const QString srdo1 = window->PageControl1->tabText(kSrdo1Tab).trimmed();
    // A value the file writes in decimal stays decimal.
    EXPECT_TRUE(declined[0].contains(srdo1 + ": 1301sub2: 25 (0x19) → 50 (0x32)"))
        << declined[0].toStdString();
    EXPECT_TRUE(declined[0].contains("13FFsub1: 0x4A1E → 0x"));
    EXPECT_EQ(ReadText(dcf), before);

    Answering({Press(QMessageBox::Yes), Dismiss},
              [this] { QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier); });
    const std::string after = ReadText(dcf);
    EXPECT_EQ(after.size(), before.size()); // "25" became "50", the signature kept its width
    EXPECT_NE(after.find("ParameterValue=50\r\n"), std::string::npos);
    for (const DcfSignatureCheck& check : CheckDcf(DcfDocument(after))) {
        EXPECT_EQ(check.verdict, DcfVerdict::Ok) << check.layout->name;
    }
    const std::optional<std::uint16_t> stored = CheckDcf(DcfDocument(after))[0].stored;
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(Hex().toStdString(), SignatureText(*stored));

    const QStringList again = Answering({Dismiss}, [this] { window->ConfigurationFile->Save(); });
    EXPECT_EQ(again, QStringList{"The file holds these values already"});
}

/// A value the file gives as a $NODEID formula is saved as a formula of the same form, and the
/// confirmation shows both texts as they stand in the file.
TEST_F(DcfWindowTest, CtrlS_NodeIdFormulaStaysAFormula) {
    Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    TypeInto(window->Edit3, "0x107");
    const QStringList texts = Answering({Press(QMessageBox::Yes), Dismiss}, [this] {
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    });
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains("1301sub5: $NODEID+0x100 (0x105) → $NODEID+0x102 (0x107)"))
        << texts[0].toStdString();
    const std::string after = ReadText(dcf);
    EXPECT_NE(after.find("[1301sub5]"), std::string::npos);
    EXPECT_NE(after.find("ParameterValue=$NODEID+0x102\r\n"), std::string::npos);
    EXPECT_EQ(CheckDcf(DcfDocument(after))[0].verdict, DcfVerdict::Ok);
}

/// A value of the file that the device does not accept shows as the field's default, which is the
/// window's and not an edit: it asks for no save and is never written unless the user edits the
/// field. Saving other edits is refused while the file holds a value the device refuses.
TEST_F(DcfWindowTest, RefusedValueInTheFile_NotAnEditUntilTheUserEditsTheField) {
    std::string text = ReadText(dcf);
    const std::string cobId = "PDOMapping=0\r\nParameterValue=0x111";
    text.replace(text.find(cobId), cobId.size(), "PDOMapping=0\r\nParameterValue=0x110");
    std::ofstream(dcf, std::ios::binary | std::ios::trunc) << text;
    Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    EXPECT_EQ(window->PageControl1->currentIndex(), kSrdo1Tab);
    EXPECT_EQ(window->Edit23->text(), "0x111");
    EXPECT_FALSE(window->ConfigurationFile->HasUnsavedEdits());

    TypeInto(window->Edit2, "0x32");
    const ShownErrorBox box =
        CatchErrorBox([this] { QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier); });
    EXPECT_TRUE(box.text.contains("1302sub5")) << box.text.toStdString();
    EXPECT_EQ(ReadText(dcf), text);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    TypeInto(window->Edit23, "0x111");
    const QStringList texts = Answering({Press(QMessageBox::No)}, [this] {
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    });
    ASSERT_EQ(texts.size(), 1);
    const QStringList lines = texts[0].split('\n');
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[2], "Not accepted by the device, replaced by the value you put in the field:");
    EXPECT_EQ(lines[3],
              window->PageControl1->tabText(kSrdo2Tab).trimmed() + ": 1302sub5: 0x110 → 0x111");
    EXPECT_EQ(lines[5], "Other changes:");
    EXPECT_FALSE(lines.mid(6).join('\n').contains("1302sub5"));
    EXPECT_EQ(ReadText(dcf), text);
}

/// Where the only change is a refused value the user replaced, the confirmation lists it with no
/// empty heading for other changes.
TEST_F(DcfWindowTest, OnlyARefusedValueReplaced_NoEmptyHeading) {
    std::string text = ReadText(dcf);
    const std::string cobId = "PDOMapping=0\r\nParameterValue=0x111";
    text.replace(text.find(cobId), cobId.size(), "PDOMapping=0\r\nParameterValue=0x110");
    std::ofstream(dcf, std::ios::binary | std::ios::trunc) << text;
    Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });

    TypeInto(window->Edit23, "0x111");
    const QStringList texts = Answering({Press(QMessageBox::No)}, [this] {
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    });
    ASSERT_EQ(texts.size(), 1);
    const QStringList lines = texts[0].split('\n');
    ASSERT_EQ(lines.size(), 4) << texts[0].toStdString();
    EXPECT_EQ(lines[2], "Not accepted by the device, replaced by the value you put in the field:");
    EXPECT_TRUE(lines[3].endsWith("1302sub5: 0x110 → 0x111"));
}

/// A second file shows only its own values: another device's file (its SRDOs judged by the rules
/// of every CANopen Safety device) configures none of the sensor's tabs, which are dimmed with a
/// tooltip saying so and show what they show when the window opens.
TEST_F(DcfWindowTest, SecondFile_FieldsItDoesNotGiveStartOver) {
    Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    Answering({Dismiss}, [this] {
        window->ConfigurationFile->Open(KVX_TEST_DATA_DIR "/safety-io-node7.dcf");
    });
    QTabBar* tabs = window->PageControl1->tabBar();
    for (const SignatureLayout& layout : SignatureLayouts) {
        SCOPED_TRACE(tabs->tabText(layout.tab).toStdString());
        EXPECT_TRUE(tabs->tabToolTip(layout.tab).contains("another device's file (profile cia304)"))
            << tabs->tabToolTip(layout.tab).toStdString();
        EXPECT_TRUE(tabs->tabTextColor(layout.tab).isValid());
        for (const FieldRule& field : layout.fields) {
            const QString text =
                window->findChild<QLineEdit*>(QString::fromUtf8(field.edit))->text();
            EXPECT_EQ(text, ToQString(field.designText)) << field.edit;
        }
    }
    Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    EXPECT_TRUE(tabs->tabToolTip(kSrdo1Tab).isEmpty());
    ExpectFileShown();
}

/// A CiA 304 device's file that the network's check calls right is right in the window too: its
/// SRDOs by their own rules, nothing of the sensor's defaults offered for saving or written.
TEST_F(DcfWindowTest, OtherDevicesFile_JudgedByItsOwnDeviceAndNeverGivenTheSensorsFields) {
    const std::filesystem::path brake = dcf.parent_path() / "brake-node20.dcf";
    std::filesystem::copy_file(KVX_TEST_DATA_DIR "/network/brake-node20.dcf", brake);
    const std::string before = ReadText(brake);
    const QStringList texts = Answering({Dismiss}, [&] { window->ConfigurationFile->Open(brake); });
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], "SRDO 1 | 13FFsub1 | 0xDBC7 | 0xDBC7 | ok | ") << texts[0].toStdString();
    EXPECT_FALSE(window->ConfigurationFile->HasUnsavedEdits());

    TypeInto(window->Edit2, "0x32");
    EXPECT_FALSE(window->ConfigurationFile->HasUnsavedEdits());
    const QStringList saved = Answering(
        {Dismiss}, [this] { QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier); });
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(ReadText(brake), before);

    const std::filesystem::path pdf = dcf.parent_path() / "brake.pdf";
    window->ConfigurationFile->SaveReport(pdf);
    const QString record = PdfText(pdf);
    for (const QString& expected : {QString("All signatures right"), QString("SRDO 1"),
                                    QString("1301sub5"), QString("cob-id1"), QString("0x141")}) {
        EXPECT_TRUE(record.contains(expected)) << expected.toStdString();
    }
}

/// A value the device does not accept shows the field's reset text, marked by a colour and a
/// tooltip that names the file's value, until the user edits the field.
TEST_F(DcfWindowTest, RefusedValueInTheFile_FieldMarkedUntilEdited) {
    std::string text = ReadText(dcf);
    const std::string sct = "PDOMapping=0\r\nParameterValue=25\r\n";
    text.replace(text.find(sct), sct.size(), "PDOMapping=0\r\nParameterValue=5\r\n");
    std::ofstream(dcf, std::ios::binary | std::ios::trunc) << text;
    const FieldRule& field =
        *std::ranges::find(SignatureLayouts[0].fields, "1301sub2",
                           [](const FieldRule& f) { return EntryName(f.entry); });
    auto* edit = window->findChild<QLineEdit*>(QString::fromUtf8(field.edit));
    const QColor plain = edit->palette().color(QPalette::Base);
    Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });

    EXPECT_EQ(edit->text(), ToQString(field.resetText));
    EXPECT_NE(edit->palette().color(QPalette::Base), plain);
    EXPECT_TRUE(edit->toolTip().contains("axis2.dcf gives 1301sub2 the value 0x5"))
        << edit->toolTip().toStdString();
    TypeInto(edit, "0x1A");
    EXPECT_EQ(edit->palette().color(QPalette::Base), plain);
    EXPECT_TRUE(edit->toolTip().isEmpty());
}

/// An edit another program makes while the confirmation is open is not lost: nothing is written,
/// and the window offers to open the file as it is now.
TEST_F(DcfWindowTest, CtrlS_FileChangedWhileConfirming_NothingWrittenAndOpenedAgain) {
    Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    TypeInto(window->Edit2, "0x32");
    const auto otherWriterThenYes = [this](QWidget* modal) {
        std::ofstream(dcf, std::ios::app | std::ios::binary) << "; checked by the PLC tool\r\n";
        Press(QMessageBox::Yes)(modal);
    };
    const std::string theirs = ReadText(dcf) + "; checked by the PLC tool\r\n";
    const QStringList texts =
        Answering({otherWriterThenYes, Press(QMessageBox::Yes), Dismiss},
                  [this] { QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier); });
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[1].toStdString(),
              dcf.string() + " changed since it was read; nothing was written. Open it again? The "
                             "fields then show what the file holds now.");
    EXPECT_EQ(ReadText(dcf), theirs);
    EXPECT_EQ(window->Edit2->text(), "0x19");
}

/// The preset value is one entry that feeds two signatures: the file can hold only one value.
TEST_F(DcfWindowTest, CtrlS_PresetsDiffer_RefusedNamingBothFields) {
    Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    const std::string before = ReadText(dcf);
    TypeInto(window->Edit17, "0x10");
    const ShownErrorBox box =
        CatchErrorBox([this] { QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier); });
    EXPECT_EQ(box.text.toStdString(),
              "Safety position - 61FF/01: preset (0x10) and Safety speed - 61FF/02: "
              "preset (0x12345678) give 6102sub1 different values; the file holds only one. "
              "Nothing was written.");
    EXPECT_EQ(ReadText(dcf), before);
}

/// A changed preset is written once, and both signatures it feeds with it.
TEST_F(DcfWindowTest, CtrlS_BothPresetsChanged_EverySignatureTheyFeedWritten) {
    Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    const std::string before = ReadText(dcf);
    window->PageControl1->setCurrentIndex(kPositionTab);
    TypeInto(window->Edit17, "0x10");
    window->PageControl1->setCurrentIndex(kSpeedTab);
    TypeInto(window->Edit19, "16");

    const QStringList confirmed = Answering({Press(QMessageBox::Yes), Dismiss}, [this] {
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    });
    ASSERT_EQ(confirmed.size(), 2);
    EXPECT_EQ(confirmed[0].count("6102sub1: 0x12345678 → 0x10"), 1) << confirmed[0].toStdString();
    EXPECT_TRUE(confirmed[0].contains("61FFsub1: 0xBB6D → 0x"));
    EXPECT_TRUE(confirmed[0].contains("61FFsub2: 0x5806 → 0x"));
    const std::string after = ReadText(dcf);
    EXPECT_EQ(after.size(), before.size() - 6); // "0x12345678" became "0x10"
    for (const DcfSignatureCheck& check : CheckDcf(DcfDocument(after))) {
        EXPECT_EQ(check.verdict, DcfVerdict::Ok) << check.layout->name << check.message;
    }
}

TEST_F(DcfWindowTest, Open_NotAConfigurationFile_SaysSo) {
    const std::filesystem::path notes = dcf.parent_path() / "notes.dcf";
    std::ofstream(notes) << "Dear engineer,\nthe file follows.\n";
    try {
        window->ConfigurationFile->Open(notes);
        ADD_FAILURE() << "opened";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), notes.string() + " is not a device configuration file (no "
                                                    "[FileInfo], [DeviceInfo] or object section)");
    }
    EXPECT_EQ(window->Edit3->text(), "0x101");
    EXPECT_TRUE(window->ConfigurationFile->Path().empty());
}

/// Edits to an open file are never lost without a word: closing asks, naming the file.
TEST_F(DcfWindowTest, CloseWithUnsavedEdits_AsksAndCancelKeepsEverything) {
    Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    const std::string before = ReadText(dcf);
    TypeInto(window->Edit2, "0x32");
    bool closed = true;
    const QStringList texts =
        Answering({Press(QMessageBox::Cancel)}, [&] { closed = window->close(); });
    EXPECT_FALSE(closed);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].toStdString(), "The fields differ from what " + dcf.string() +
                                          " holds. Save them into the file first?");
    EXPECT_EQ(window->Edit2->text(), "0x32");
    EXPECT_EQ(ReadText(dcf), before);
    // A cancelled close writes no settings either.
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
}

TEST_F(DcfWindowTest, CloseWithUnsavedEdits_DiscardCloses_SaveWritesFirst) {
    Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    const std::string before = ReadText(dcf);
    TypeInto(window->Edit2, "0x32");
    // Shown again after each close, as the answers end with the window active.
    Answering({Press(QMessageBox::Discard)}, [&] {
        EXPECT_TRUE(window->close());
        window->show();
    });
    EXPECT_EQ(ReadText(dcf), before);

    TypeInto(window->Edit2, "0x33");
    Answering({Press(QMessageBox::Save), Press(QMessageBox::Yes), Dismiss}, [&] {
        EXPECT_TRUE(window->close());
        window->show();
    });
    const DcfChecks checks = CheckDcf(DcfDocument(ReadText(dcf)));
    EXPECT_EQ(checks[0].values[1], 0x33);
    EXPECT_EQ(checks[0].verdict, DcfVerdict::Ok);
}

TEST_F(DcfWindowTest, NoEdits_CloseAndCtrlOAskNothing) {
    Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    TypeInto(window->Edit2, "25"); // the file's own value, written otherwise
    EXPECT_FALSE(window->ConfigurationFile->HasUnsavedEdits());
    EXPECT_TRUE(window->close());
}

TEST_F(DcfWindowTest, CtrlOWithUnsavedEdits_CancelOpensNothing) {
    Answering({Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
    TypeInto(window->Edit2, "0x32");
    const QStringList texts = Answering({Press(QMessageBox::Cancel)}, [this] {
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    });
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QString::fromStdString(dcf.string())));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(window->Edit2->text(), "0x32");
}

TEST_F(DcfWindowTest, CtrlSWithoutAFile_SaysHowToOpenOne) {
    const ShownErrorBox box =
        CatchErrorBox([this] { QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier); });
    EXPECT_EQ(box.text, "No device configuration is open (Ctrl+O)");
}

TEST(DcfFileName, DcfAndEdsInAnyCase) {
    EXPECT_TRUE(IsDcfFileName("a/b.dcf"));
    EXPECT_TRUE(IsDcfFileName("B.EDS"));
    EXPECT_FALSE(IsDcfFileName("b.ini"));
    EXPECT_FALSE(IsDcfFileName("dcf"));
}

} // namespace
