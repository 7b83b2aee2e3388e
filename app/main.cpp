// The entry routine: the application, its one window and the event loop.

#include "MainWindow.h"
#include "platform/ErrorReport.h"
#include "ui/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The program reads no arguments: Qt is handed the program's name alone.
    int qtArgc = 1;
    char fallbackName[] = "kvx-crc";
    char* qtArgv[] = {argc > 0 ? argv[0] : fallbackName, nullptr};
    QApplication application(qtArgc, qtArgv);
    try {
        const std::unique_ptr<TForm1> window = CreateMainWindow();
        window->show();
        QApplication::exec();
    } catch (const Exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(Exception(""));
    }
    return 0;
}
