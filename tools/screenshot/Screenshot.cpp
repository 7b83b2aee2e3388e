// Photographs the window as the X server shows it: every tab in English and in German; with a
// configuration file whose signatures are not all right, its results dialog in both languages;
// and, with a right file and a network beside it, the three kinds of commissioning record in
// English (PDFs, made at a fixed time so that their pictures stay the same).
// Usage: kvx-screenshot OUTPUT_FOLDER [STALE_DCF [RIGHT_DCF NETWORK_FOLDER]] (run under an X
// server, e.g. xvfb-run).

#include "common/Exception.h"
#include "dcf/DcfCheck.h"
#include "dcf/DcfFile.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/LanguageTable.h"
#include "ui/CreateForm1.h"
#include "ui/DcfRecordOfFile.h"
#include "ui/DcfResultsDialog.h"
#include "ui/Form1Controls.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cstdio>
#include <filesystem>

namespace {

void Photograph(TForm1& window, const QString& path) {
    QTest::qWait(100); // let the server finish painting
    const QPixmap shot = window.screen()->grabWindow(window.winId());
    if (!shot.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
}

void PhotographEveryTab(TForm1& window, const QString& folder, const QString& language) {
    for (int tab = 0; tab < window.PageControl1->count(); ++tab) {
        window.SelectTab(tab);
        window.PageControl1Change(window.PageControl1);
        Photograph(window, QDir(folder).filePath(QString("%1-tab%2.png").arg(language).arg(tab)));
    }
}

/// The results dialog of the file, photographed.
void PhotographResults(TForm1& window, const std::filesystem::path& file, const QString& folder,
                       const QString& language) {
    const FileBytes bytes = ReadDcfFile(file);
    const DcfDocument document(bytes.bytes);
    const DcfChecks checks = CheckDcf(document, std::nullopt, LanguageOf(LanguageIndex));
    TabNames tabs;
    for (std::size_t i = 0; i < SignatureLayouts.size(); ++i) {
        tabs[i] = window.PageControl1->tabText(SignatureLayouts[i].tab).trimmed();
    }
    const SignatureNames names = NamesOf(checks, tabs);
    DcfResultsDialog results(&window, file, checks, names, true, SensorProfile());
    results.show();
    if (QTest::qWaitForWindowExposed(&results)) {
        QTest::qWait(100);
        results.grab().save(QDir(folder).filePath("results-" + language + ".png"));
    }
}

/// The records of a right file, of one whose signatures are not all right, and of a network, as
/// record-valid.pdf, record-not-valid.pdf and record-network.pdf.
void WriteRecords(const QString& folder, const std::array<std::filesystem::path, 3>& operands) {
    const RecordCircumstances fixed{
        QDateTime(QDate(2026, 12, 18), QTime(9, 30), Qt::UTC), {}, {}, {}};
    const char* names[] = {"record-not-valid", "record-valid", "record-network"};
    for (std::size_t i = 0; i < operands.size(); ++i) {
        WriteDcfRecordOf(std::span(&operands[i], 1),
                         QDir(folder).filePath(QString(names[i]) + ".pdf").toStdU16String(), fixed);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2 && argc != 3 && argc != 5) {
        std::fprintf(
            stderr, "usage: kvx-screenshot OUTPUT_FOLDER [STALE_DCF [RIGHT_DCF NETWORK_FOLDER]]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    // A settings file of its own, so the pictures never depend on the machine's.
    const QTemporaryDir settings;
    const std::unique_ptr<TForm1> window =
        CreateForm1(settings.filePath("settings.ini").toStdString());
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }
    for (const auto& [index, language] : {std::pair{1, "en"}, std::pair{0, "de"}}) {
        LanguageIndex = index;
        Form1Controls controls(*window);
        ApplyLanguage(controls);
        window->ShowOwnTexts();
        PhotographEveryTab(*window, folder, language);
        if (argc >= 3) {
            PhotographResults(*window, QString::fromLocal8Bit(argv[2]).toStdU16String(), folder,
                              language);
        }
    }
    if (argc == 5) {
        LanguageIndex = 1;
        try {
            WriteRecords(folder, {QString::fromLocal8Bit(argv[2]).toStdU16String(),
                                  QString::fromLocal8Bit(argv[3]).toStdU16String(),
                                  QString::fromLocal8Bit(argv[4]).toStdU16String()});
        } catch (const Exception& error) {
            std::fprintf(stderr, "kvx-screenshot: %s\n", error.Message().c_str());
            return 1;
        }
    }
    return 0;
}
