/*
 * Builds the main window, clearing Form1 before rethrowing whatever its constructor throws.
 */
#include "MainWindow.h"

#include "ui/Unit1.h"

std::unique_ptr<TForm1> CreateMainWindow(const std::filesystem::path& settingsPath) {
    try {
        return std::make_unique<TForm1>(nullptr, settingsPath);
    } catch (...) {
        Form1 = nullptr;
        throw;
    }
}
