#pragma once

#include <filesystem>

/// Writes the commissioning record of a configuration file as the window writes it, in the
/// window's language, without a window: for a build pipeline or a machine without a screen.
/// True when every signature is right (the record is valid for commissioning). Raises Exception
/// when the file cannot be read, is no configuration file, or the PDF cannot be written.
bool WriteDcfRecordOfFile(const std::filesystem::path& dcf, const std::filesystem::path& pdf);
