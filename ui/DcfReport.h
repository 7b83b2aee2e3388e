#pragma once

#include "DcfResultsDialog.h"
#include "RecordSections.h"
#include "dcf/DcfCheck.h"
#include "dcf/DcfDocument.h"
#include "dcf/DcfProfile.h"

#include <filesystem>
#include <optional>

// The commissioning record of one configuration file as a PDF. The window's "Save report…" and
// kvx-crc --record write it through WriteDcfReport.

/// What a commissioning record holds about one configuration file.
struct DcfReportContent {
    std::filesystem::path file;
    /// The file as read: its bytes, whose SHA-256 identifies it, and what it says of the device.
    const DcfDocument* document = nullptr;
    std::optional<int> nodeId;
    /// The profile the file was checked by, its checks, and what each is called.
    const DcfProfile* profile = nullptr;
    std::span<const DcfSignatureCheck> checks;
    SignatureNames names;
    RecordCircumstances circumstances;
};

/// Writes the record as a PDF (Qt's own writer, no printer needed), in the window's language: at
/// the top whether it is valid for commissioning; the tool and its version, the file and its
/// SHA-256, the device and its node, date and time with the zone; each signature with the
/// entries it covers decoded, stored and computed value and verdict; the configuration valid flag;
/// the order of writing the sensor to the device; what the assessor fills in, two blocks to sign
/// by hand and the final verdict, or for a record that is not valid why it is not to be signed.
/// Every page names the file, its SHA-256 and the page. The file is replaced whole or not at all;
/// raises Exception when the PDF cannot be written.
void WriteDcfReport(const std::filesystem::path& pdf, const DcfReportContent& content);
