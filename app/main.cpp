// The entry routine: the application, its one window and the event loop.

#include "common/Exception.h"
#include "common/PrintableText.h"
#include "i18n/ApplyLanguage.h"
#include "platform/ErrorReport.h"
#include "platform/StartFailureReport.h"
#include "platform/WindowSystem.h"
#include "settings/SettingsFile.h"
#include "ui/CreateForm1.h"
#include "ui/DcfRecordOfFile.h"
#include "ui/DcfWindowFile.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr const char* kHelp =
    "usage: kvx-crc [FILE]\n"
    "       kvx-crc --record FILE -o RECORD.pdf\n"
    "\n"
    "Opens the window that computes the CANopen Safety configuration signatures of the KVX\n"
    "sensor. FILE, a device configuration file (.dcf or .eds), is opened in it at once.\n"
    "\n"
    "In the window: Ctrl+O opens a device configuration file, Ctrl+S saves the fields and their\n"
    "signatures into it, Ctrl+P prints, Ctrl+Tab and Ctrl+Shift+Tab turn the pages.\n"
    "--record writes FILE's commissioning record without a window, in the window's language, as\n"
    "Save report... does; exit status 1 when a signature is not right, 2 when it cannot.\n"
    "The command line without a window: kvx-crc-cli --help\n";

/// --help and --version answer on stdout without a window; true when one of them was given.
bool AnsweredWithoutWindow(int argc, char* argv[]) {
    if (argc != 2) {
        return false;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
    } else if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("kvx-crc %s\n", KVX_VERSION);
    } else {
        return false;
    }
    return true;
}

/// The toolkit's notes about its surroundings (no runtime folder, a font it replaced) say nothing
/// a command's user can act on; its errors still show.
void ToolkitErrorsOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "kvx-crc: %s\n", EscapedText(message.toStdString()).c_str());
    }
}

/// kvx-crc --record FILE -o RECORD.pdf: the record on a platform that needs no screen.
int WriteRecord(const char* program, const char* dcf, const char* pdf) {
    qInstallMessageHandler(ToolkitErrorsOnly);
    ToolkitArguments qtArguments(program, std::string("offscreen"));
    const QGuiApplication application(qtArguments.Count(), qtArguments.Values());
    LanguageIndex = ValidLanguageIndex(ReadSettingsFile(SettingsFilePath()).languageIndex);
    try {
        return WriteDcfRecordOfFile(dcf, pdf) ? 0 : 1;
    } catch (const Exception& error) {
        // The message quotes a file name, which may hold anything.
        std::fprintf(stderr, "kvx-crc: %s\n", EscapedText(error.Message()).c_str());
        return 2;
    }
}

bool IsRecordRequest(int argc, char* argv[]) {
    return argc == 5 && std::strcmp(argv[1], "--record") == 0 && std::strcmp(argv[3], "-o") == 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (IsRecordRequest(argc, argv)) {
        return WriteRecord(argv[0], argv[2], argv[4]);
    }
    if (AnsweredWithoutWindow(argc, argv)) {
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 3;
    }
    // Qt is handed the program's name and the window system, none of the arguments.
    ToolkitArguments qtArguments(argc > 0 ? argv[0] : "kvx-crc",
                                 PreferredPlatform(CurrentSession()));
    std::optional<QApplication> application;
    {
        const StartFailureReport startFailure;
        application.emplace(qtArguments.Count(), qtArguments.Values());
    }
    // One argument names a device configuration file to open, as a file manager passes it.
    const char* file = argc == 2 && argv[1][0] != '-' ? argv[1] : nullptr;
    ReportingExceptions([file] {
        const std::unique_ptr<TForm1> window = CreateForm1();
        window->show();
        if (file != nullptr) {
            ReportingExceptions([&] { window->ConfigurationFile->Open(file); });
        }
        QApplication::exec();
    });
    return 0;
}
