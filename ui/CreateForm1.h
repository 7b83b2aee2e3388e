#pragma once

#include "settings/SettingsFile.h"

#include <filesystem>
#include <memory>

class TForm1;

/// Makes the main window and stores it in Form1 while it is built; if building fails, Form1 is
/// null again and the error goes on to the caller.
/// The window keeps its position and language in the file at settingsPath.
std::unique_ptr<TForm1> CreateForm1(const std::filesystem::path& settingsPath = SettingsFilePath());
