// Starts the toolkit as the program does and names the window system it runs on.

#include "platform/WindowSystem.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    ToolkitArguments qtArguments(argc > 0 ? argv[0] : "platform_probe",
                                 PreferredPlatform(CurrentSession()));
    const QApplication application(qtArguments.Count(), qtArguments.Values());
    std::printf("%s\n", qPrintable(QGuiApplication::platformName()));
    return 0;
}
