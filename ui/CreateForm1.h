#pragma once

#include "settings/SettingsFile.h"

#include <filesystem>
#include <memory>

// Making the main window: app/main.cpp and the tests call CreateForm1 rather than building TForm1
// themselves, so that Form1 never points at a window that failed to build.

class TForm1;

/// Makes the main window and stores it in Form1 while it is built; if building fails, Form1 is
/// null again and the error goes on to the caller.
/// The window keeps its position and language in the file at settingsPath.
std::unique_ptr<TForm1> CreateForm1(const std::filesystem::path& settingsPath = SettingsFilePath());
