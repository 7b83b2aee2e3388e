#pragma once

#include "WindowCaptions.h"
#include "dcf/DcfCheck.h"
#include "dcf/DcfDocument.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string_view>

// The pieces of HTML that the commissioning records of one file and of a whole network are made
// of, in the window's language: what identifies a file and its device, each signature with what
// it covers decoded, and what the assessor fills in and signs by hand.

/// What the tool calls itself in a record and in the PDF's properties.
extern const char kRecordTool[];

QString Escaped(const QString& text);
/// A table row of the cells, escaped: "td" cells, or "th" for a heading.
QString HtmlRow(const QStringList& cells, const char* cell = "td");
/// The SHA-256 of the bytes in hexadecimal.
QString Checksum(std::string_view bytes);
/// A checksum as a record shows it: in a fixed-width font, which joins no letters ("ff") into one
/// sign, so that it reads and copies as it is.
QString ChecksumHtml(const QString& checksum);
/// A table row of the label and the checksum.
QString ChecksumRow(const QString& label, const QString& checksum);
/// "2026-12-16T17:38:49+01:00": ISO 8601 with the zone's offset, "+00:00" for UTC too.
QString TimeWithZone(const QDateTime& time);

/// A file a record names, by its name and SHA-256: the record it replaces, the concise DCF
/// written for the device.
struct RecordedFile {
    QString file;
    QString checksum;
};

/// The device as it was read back over the CAN bus: "read back from node 5 over socketcan:can0
/// at ...", then its identity and each value, equal or different.
struct RecordedReadBack {
    QString title;
    QStringList lines;
};

/// What every record says besides what it records: when it was made, the record it replaces
/// where the command line named one (else the assessor writes it in), the concise DCF written of
/// the file's plan and the device read back, where they were.
struct RecordCircumstances {
    QDateTime created = QDateTime::currentDateTime();
    std::optional<RecordedFile> previous;
    std::optional<RecordedFile> concise;
    std::optional<RecordedReadBack> readBack;
};

/// The file by name and SHA-256; raises Exception when it cannot be read.
RecordedFile ReadRecordedFile(const std::filesystem::path& file);

/// The rows that identify a configuration file in a record, each labelled: the file's name
/// (without the machine's folders) and SHA-256, the device's vendor, product, revision and order
/// code and its node's name, node-ID and bit rate as the file gives them.
QString FileFactsRows(const std::filesystem::path& file, const DcfDocument& document,
                      const QString& checksum, std::optional<int> nodeId);

/// A signature: a row for each entry it covers, with its value and what the value means (SRDO
/// mappings entry by entry), then its stored and computed value and verdict, and why.
QString SignatureSection(const DcfSignatureCheck& check, const QString& name,
                         const WindowCaptions& captions);

/// The device read back: its title, then a line for the identity and each value.
QString ReadBackSection(const RecordedReadBack& readBack);

/// What the assessor fills in by hand: the device's serial number and firmware, the reason for
/// the change, the record it replaces, and the safety functions tested.
QString AssessorHtml(const std::optional<RecordedFile>& previous);

/// The two blocks to sign by hand, "Prepared by" and "Checked by", and the final verdict; for a
/// record that is not valid (notValid names why), that reason in their place: nobody is to sign
/// it.
QString SignOffHtml(const QString& notValid = QString());
