// The entry routine: the application, its one window and the event loop.

#include "platform/ErrorReport.h"
#include "platform/StartFailureReport.h"
#include "platform/WindowSystem.h"
#include "ui/CreateForm1.h"
#include "ui/DcfWindowFile.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <optional>

int main(int argc, char* argv[]) {
    // The program reads no arguments: Qt is handed the program's name and the window system.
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
