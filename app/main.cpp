// The entry routine: the application, its one window and the event loop.

#include "platform/ErrorReport.h"
#include "platform/StartFailureReport.h"
#include "platform/WindowSystem.h"
#include "ui/CreateForm1.h"
#include "ui/DcfWindowFile.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr const char* kHelp =
    "usage: kvx-crc [FILE]\n"
    "\n"
    "Opens the window that computes the CANopen Safety configuration signatures of the KVX\n"
    "sensor. FILE, a device configuration file (.dcf or .eds), is opened in it at once.\n"
    "\n"
    "In the window: Ctrl+O opens a device configuration file, Ctrl+S saves the fields and their\n"
    "signatures into it, Ctrl+P prints, Ctrl+Tab and Ctrl+Shift+Tab turn the pages.\n"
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

} // namespace

int main(int argc, char* argv[]) {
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
