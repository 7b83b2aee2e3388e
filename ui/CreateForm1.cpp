/*
 * Builds the main window and resets Form1 to null when its constructor throws.
 */
#include "CreateForm1.h"

#include "ui/Unit1.h"

std::unique_ptr<TForm1> CreateForm1(const std::filesystem::path& settingsPath) {
    try {
        return std::make_unique<TForm1>(nullptr, settingsPath);
    } catch (...) {
        Form1 = nullptr;
        throw;
    }
}
