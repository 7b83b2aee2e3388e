#pragma once

#include "DcfResultsDialog.h"
#include "dcf/DcfCheck.h"

#include <filesystem>
#include <optional>
#include <string_view>

/// What a commissioning record holds about one configuration file.
struct DcfReportContent {
    std::filesystem::path file;
    /// The file's bytes, whose SHA-256 identifies it.
    std::string_view bytes;
    std::optional<int> nodeId;
    const DcfChecks* checks = nullptr;
    TabNames tabNames;
};

/// Writes the record as a PDF page (Qt's own writer, no printer needed), in the window's
/// language: the file and its SHA-256, the node-ID, date and time, each signature with the
/// parameters it covers, stored and computed value and verdict, the order of writing to the device
/// and lines to sign by hand. Raises Exception when the PDF cannot be written.
void WriteDcfReport(const std::filesystem::path& pdf, const DcfReportContent& content);
