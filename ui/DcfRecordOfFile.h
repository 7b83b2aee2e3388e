#pragma once

#include "RecordSections.h"

#include <filesystem>
#include <span>

// Commissioning records without the window: kvx-crc --record writes one file's or a network's
// record here as the window would.

/// Writes the commissioning record of a configuration file as the window writes it, in the
/// window's language, without a window: for a build pipeline or a machine without a screen.
/// True when every signature is right (the record is valid for commissioning). Raises Exception
/// when the file cannot be read, is no configuration file, or the PDF cannot be written.
bool WriteDcfRecordOfFile(const std::filesystem::path& dcf, const std::filesystem::path& pdf,
                          const RecordCircumstances& circumstances = {});

/// The record of the one file, or of the network where the operands are one (its files, or
/// folders of them), as WriteDcfRecordOfFile and the network's "Save report…" write them. True
/// when the record is valid for commissioning.
bool WriteDcfRecordOf(std::span<const std::filesystem::path> operands,
                      const std::filesystem::path& pdf,
                      const RecordCircumstances& circumstances = {});
