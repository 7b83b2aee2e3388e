#include "MainWindow.h"

#include "ui/Unit1.h"

std::unique_ptr<TForm1> CreateMainWindow() {
    try {
        return std::make_unique<TForm1>();
    } catch (...) {
        Form1 = nullptr;
        throw;
    }
}
