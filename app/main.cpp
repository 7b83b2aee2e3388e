// The entry routine: the application, its one window and the event loop.

#include "BusCommand.h"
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
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr const char* kHelp =
    "usage: kvx-crc [FILE|FOLDER...]\n"
    "       kvx-crc --record FILE|FOLDER... [--previous OLD.pdf] -o RECORD.pdf\n"
    "       kvx-crc --bus PLUGIN:INTERFACE --node N [--bitrate BIT/S] --read FILE\n"
    "       kvx-crc --bus PLUGIN:INTERFACE --node N [--bitrate BIT/S] --write FILE --yes\n"
    "               [--store] [--reset]\n"
    "\n"
    "Opens the window that computes the CANopen Safety configuration signatures of the KVX\n"
    "sensor. FILE, a device configuration file (.dcf or .eds), is opened in it at once; several\n"
    "files, or a folder of them, are checked as a safety network.\n"
    "\n"
    "In the window: Ctrl+O opens a device configuration file, Ctrl+S saves the fields and their\n"
    "signatures into it, Ctrl+P prints, Ctrl+Tab and Ctrl+Shift+Tab turn the pages.\n"
    "--record writes the commissioning record of FILE, or of the network, without a window, in\n"
    "the window's language, as Save report... does; exit status 1 when it is not valid for\n"
    "commissioning, 2 when it cannot be written. --previous names the record it replaces, by its\n"
    "file name and SHA-256.\n"
    "--bus reads the device at node N back beside FILE over a CAN interface of Qt's CAN plugins\n"
    "(socketcan:can0, peakcan:usb0, virtualcan:can0): its identity, every value the signatures\n"
    "cover, 13FEh and the signatures; exit status 0 when it holds FILE's configuration, 1 when\n"
    "not, 2 on a usage, file or bus error. --write also writes FILE's plan into it, once --yes\n"
    "confirms, and reads it back; --store then stores it (1010h), --reset restarts the node.\n"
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

/// The paths the arguments name, in the system's own encoding of file names.
std::vector<std::filesystem::path> Paths(std::span<char*> arguments) {
    return {arguments.begin(), arguments.end()};
}

/// The record's operands, and the record it replaces where "--previous OLD.pdf" names one.
struct RecordOperands {
    std::vector<std::filesystem::path> files;
    std::optional<std::filesystem::path> previous;
};

/// Raises Exception when --previous names no file.
RecordOperands ReadRecordOperands(std::span<char*> arguments) {
    RecordOperands operands;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        if (std::strcmp(arguments[at], "--previous") != 0) {
            operands.files.emplace_back(arguments[at]);
        } else if (at + 1 < arguments.size() && !operands.previous) {
            operands.previous.emplace(arguments[++at]);
        } else {
            throw Exception("--previous names one earlier record: --previous OLD.pdf");
        }
    }
    if (operands.files.empty()) {
        throw Exception("--record needs a configuration file or a folder of them");
    }
    return operands;
}

/// kvx-crc --record FILE... [--previous OLD.pdf] -o RECORD.pdf: the record on a platform that
/// needs no screen.
int WriteRecord(const char* program, std::span<char*> arguments, const char* pdf) {
    qInstallMessageHandler(ToolkitErrorsOnly);
    ToolkitArguments qtArguments(program, std::string("offscreen"));
    const QGuiApplication application(qtArguments.Count(), qtArguments.Values());
    LanguageIndex = ValidLanguageIndex(ReadSettingsFile(SettingsFilePath()).languageIndex);
    try {
        const RecordOperands operands = ReadRecordOperands(arguments);
        RecordCircumstances circumstances;
        if (operands.previous) {
            circumstances.previous = ReadRecordedFile(*operands.previous);
        }
        return WriteDcfRecordOf(operands.files, pdf, circumstances) ? 0 : 1;
    } catch (const Exception& error) {
        // The message quotes a file name, which may hold anything.
        std::fprintf(stderr, "kvx-crc: %s\n", EscapedText(error.Message()).c_str());
        return 2;
    }
}

/// --record, operands, then -o and the record's path, last.
bool IsRecordRequest(int argc, char* argv[]) {
    return argc >= 4 && std::strcmp(argv[1], "--record") == 0 &&
           std::strcmp(argv[argc - 2], "-o") == 0;
}

/// The operands of a start with files: every argument, where none is an option.
std::span<char*> FileOperands(int argc, char* argv[]) {
    const std::span<char*> arguments(argv + 1, argc > 1 ? static_cast<std::size_t>(argc - 1) : 0);
    const bool options = std::ranges::any_of(arguments, [](const char* a) { return a[0] == '-'; });
    return options ? std::span<char*>() : arguments;
}

} // namespace

int main(int argc, char* argv[]) {
    if (IsBusRequest(argc, argv)) {
        return RunBusCommand(argc, argv);
    }
    if (IsRecordRequest(argc, argv)) {
        return WriteRecord(argv[0], std::span<char*>(argv + 2, static_cast<std::size_t>(argc - 4)),
                           argv[argc - 1]);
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
    // The arguments name device configuration files to open, as a file manager passes them.
    const std::span<char*> operands = FileOperands(argc, argv);
    ReportingExceptions([operands] {
        const std::unique_ptr<TForm1> window = CreateForm1();
        window->show();
        ReportingExceptions([&] { window->ConfigurationFile->OpenOperands(Paths(operands)); });
        QApplication::exec();
    });
    return 0;
}
