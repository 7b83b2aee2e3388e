#pragma once

#include "dcf/DcfDocument.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

// What the commissioning records of one file and of a whole network are written with: their
// pieces of HTML, and the PDF in which every page names what it records and its page.

/// What the tool calls itself in a record and in the PDF's properties.
inline constexpr const char* kRecordTool = "kvx-crc " KVX_VERSION;

QString Escaped(const QString& text);
/// A table row of the cells, escaped: "td" cells, or "th" for a heading.
QString HtmlRow(const QStringList& cells, const char* cell = "td");
/// The SHA-256 of the bytes in hexadecimal.
QString Checksum(std::string_view bytes);
/// "2026-12-16T17:38:49+01:00": ISO 8601 with the zone's offset, "+00:00" for UTC too.
QString TimeWithZone(const QDateTime& time);

/// The rows that identify a configuration file in a record: the file, its SHA-256, the device and
/// the node as the file names them, and the node-ID used.
QString FileFactsRows(const std::filesystem::path& file, const DcfDocument& document,
                      const QString& checksum, std::optional<int> nodeId);

/// The two blocks to sign by hand, "Prepared by" and "Checked by", each with its lines; for a
/// record that is not valid (notValid names why), that reason in their place: nobody is to sign it.
QString SignOffHtml(const QString& notValid = QString());

/// Asks where a record goes (a PDF, suggested as "NAME-record-YYYY-MM-DD.pdf" with today's date,
/// and never over an earlier record without asking), has write write it there and says where, in
/// a box with the parent's title; nothing when the user cancels. What write raises goes on.
void SaveRecordChosen(QWidget& parent, const QString& name,
                      const std::function<void(const std::filesystem::path&)>& write);

/// Writes the HTML as an A4 PDF (Qt's own writer, no printer needed) with the title in its
/// properties, head above every page and "Page x of y" below it; the sign-off blocks never start
/// a page alone. A record that is not valid says so in red above the head of every page, so that
/// no page of it passes for a valid one. The file is replaced whole or not at all; raises Exception
/// when it cannot be written.
void WriteRecordPdf(const std::filesystem::path& pdf, const QString& html, const QString& title,
                    const QString& head, bool valid);
