// The entry routine: the application, its one window and the event loop.

#include "MainWindow.h"
#include "platform/ErrorReport.h"
#include "platform/StartFailureReport.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <optional>

int main(int argc, char* argv[]) {
    // The program reads no arguments: Qt is handed the program's name alone.
    int qtArgc = 1;
    char fallbackName[] = "kvx-crc";
    char* qtArgv[] = {argc > 0 ? argv[0] : fallbackName, nullptr};
    std::optional<QApplication> application;
    {
        const StartFailureReport startFailure;
        application.emplace(qtArgc, qtArgv);
    }
    ReportingExceptions([] {
        const std::unique_ptr<TForm1> window = CreateMainWindow();
        window->show();
        QApplication::exec();
    });
    return 0;
}
