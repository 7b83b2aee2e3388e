#pragma once

#include "RecordSections.h"
#include "i18n/Messages.h"

#include <QString>
#include <filesystem>
#include <functional>

class QWidget;

// Where the commissioning records of one file and of a whole network go: the PDF in which every
// page names what it records and its page, in the file the user chose.

/// What a save dialog asks for and says afterwards.
struct SaveChoice {
    Message title;
    Message filter;
    /// Given to a name typed without one.
    const char* suffix;
    /// The file proposed: a name, or a path.
    QString proposed;
    /// "Saved in %1."
    Message saved;
};

/// Asks where the file goes (never over another without asking), has write write it there and
/// says where, in a box with the parent's title; nothing when the user cancels. What write raises
/// goes on.
void SaveChosen(QWidget& parent, const SaveChoice& choice,
                const std::function<void(const std::filesystem::path&)>& write);

/// SaveChosen for a record: a PDF, suggested as "NAME-record-YYYY-MM-DD.pdf" with today's date.
void SaveRecordChosen(QWidget& parent, const QString& name,
                      const std::function<void(const std::filesystem::path&)>& write);

/// Writes the HTML as an A4 PDF (Qt's own writer, no printer needed) with the title in its
/// properties, head above every page and "Page x of y" below it; a table stays on a page with its
/// heading and the line after it, and the sign-off blocks never start a page alone. A record that
/// is not valid says so in red above the head of every page, so that no page of it passes for a
/// valid one. The file is replaced whole or not at all; raises Exception when it cannot be written.
void WriteRecordPdf(const std::filesystem::path& pdf, const QString& html, const QString& title,
                    const QString& head, bool valid);
