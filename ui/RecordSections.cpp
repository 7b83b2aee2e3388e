/*
 * Builds the HTML pieces of a commissioning record: facts about the file, a section per signature,
 * read-back results, and the parts an assessor fills in by hand. Plain text passes through Escaped
 * or HtmlRow on its way into the markup, and small helpers turn missing values into the window's
 * text for no value. Some functions return bare table rows and others whole sections, so a caller
 * has to know which of them still need a table around them. The order of heading, table and
 * closing line matters, because the PDF layout finds its page breaks by it.
 */
#include "RecordSections.h"

#include "DcfResultsDialog.h"
#include "WindowTexts.h"
#include "common/Exception.h"
#include "common/Sha256.h"
#include "dcf/DcfCovered.h"
#include "dcf/DcfDeviceFacts.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfKeys.h"
#include "dcf/DcfSrdoCheck.h"
#include "i18n/ParameterNames.h"
#include "signature/EntryMeaning.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <cstdlib>

namespace {

/// One entry a signature covers, as its section shows it.
struct CoveredRow {
    QString name;
    ObjectEntry entry;
    // Empty when there is no value; the row then shows the no-value text and leaves its meaning
    // blank.
    std::optional<std::int64_t> value;
};

/// A mapping's entries by their place; other entries by the name given.
QString RowName(const ObjectEntry& entry, const QString& otherwise) {
    // The name passed in is dropped for a mapping object, even if the caller found one, since the
    // place within the mapping tells the reader more.
    if (!Srdo::IsMappingObject(entry.index)) {
        return otherwise;
    }
    return entry.sub == SubIndex::kHighest ? WindowText(Message::ReportMappingCount)
                                           : WindowText(Message::ReportMappingEntry).arg(entry.sub);
}

/// The rows of what the signature covers: the sensor's fields as the window names them, other
/// parameters by their names in the window's language, a mapping's entries by their place.
std::vector<CoveredRow> Rows(const DcfSignatureCheck& check, const WindowCaptions& captions) {
    // Keeps the order in which CoveredValues gives the entries.
    std::vector<CoveredRow> rows;
    for (const CoveredValue& value : CoveredValues(check)) {
        // A window field wins over the other two names; next comes an entry marked as fixed, and
        // the parameter name is the last resort. RowName may still replace the result.
        const QString name = value.field != nullptr ? captions.FieldLabel(value.field->edit)
                             : value.fixed
                                 ? WindowText(Message::ReportHighestSubIndex)
                                 : QString::fromUtf8(ParameterName(value.name, WindowLanguage()));
        rows.push_back({RowName(value.entry, name), value.entry, value.value});
    }
    return rows;
}

/// The value in words, or in decimal where that reads better than its hexadecimal.
QString MeaningText(const ObjectEntry& entry, std::int64_t value) {
    // MeaningOf decides the kind and supplies the number; this function only puts them into the
    // window's language.
    const EntryMeaning meaning = MeaningOf(entry, value);
    const QString number = QString::number(meaning.number);
    switch (meaning.kind) {
    case MeaningKind::None:
        return {};
    case MeaningKind::Number:
        // Below ten, decimal and hexadecimal digits are the same, so repeating the number would
        // tell the reader nothing: 9 gives an empty cell, 10 gives "10" beside its hexadecimal A.
        return std::llabs(meaning.number) < 10 ? QString() : number;
    case MeaningKind::Milliseconds:
        return WindowText(Message::ReportMilliseconds).arg(number);
    case MeaningKind::NotUsed:
        return WindowText(Message::ReportNotUsed);
    case MeaningKind::Transmit:
        return WindowText(Message::ReportTransmit);
    case MeaningKind::Receive:
        return WindowText(Message::ReportReceive);
    case MeaningKind::MappedEntry:
        return WindowText(Message::ReportMappedEntry)
            .arg(QString::fromStdString(EntryName(meaning.mapped)), number);
    case MeaningKind::NoEntry:
        return WindowText(Message::ReportMapsNothing);
    }
    return {};
}

// The four cells must stay in the order of the header row in SignatureSection: parameter, object,
// value, meaning.
QString CoveredRowHtml(const CoveredRow& row) {
    return HtmlRow(
        {row.name, QString::fromStdString(EntryName(row.entry)),
         row.value ? QString::fromStdString(HexText(*row.value)) : WindowText(Message::NoValue),
         row.value ? MeaningText(row.entry, *row.value) : QString()});
}

/// "Vendor Ombrix GmbH (0x000004A7)": the name and the number where the file gives both.
QString NamedNumber(std::span<const DcfFact> facts, std::string_view name,
                    std::string_view number) {
    // Name and number are looked up separately, as a file may give either one alone. A number
    // without a name stands bare, without brackets, and if both are missing the no-value text
    // appears.
    const std::optional<std::string_view> named = FactValue(facts, name);
    const std::optional<std::string_view> numbered = FactValue(facts, number);
    QStringList parts;
    if (named) {
        parts << QString::fromUtf8(named->data(), static_cast<qsizetype>(named->size()));
    }
    if (numbered) {
        const QString text =
            QString::fromUtf8(numbered->data(), static_cast<qsizetype>(numbered->size()));
        parts << (named ? "(" + text + ")" : text);
    }
    return parts.isEmpty() ? WindowText(Message::NoValue) : parts.join(' ');
}

// The view's size is passed on because a string_view need not end in a null character.
QString FactText(std::span<const DcfFact> facts, std::string_view key) {
    const std::optional<std::string_view> value = FactValue(facts, key);
    return value ? QString::fromUtf8(value->data(), static_cast<qsizetype>(value->size()))
                 : WindowText(Message::NoValue);
}

// The rate is inserted as the file's own text, without being parsed as a number.
QString BitRateText(std::span<const DcfFact> facts) {
    const std::optional<std::string_view> value = FactValue(facts, kBaudrateKey);
    return value ? WindowText(Message::ReportKbits)
                       .arg(QString::fromUtf8(value->data(), static_cast<qsizetype>(value->size())))
                 : WindowText(Message::NoValue);
}

/// A line to write on by hand.
constexpr const char* kHandLine = "______________________________________________";

// Returns rows without a table, so the caller chooses the padding and has to open and close the
// table itself.
QString HandRows(std::initializer_list<Message> labels) {
    QString rows;
    for (const Message label : labels) {
        rows += "<tr><td width=\"35%\">" + Escaped(WindowText(label)) + "</td><td>" + kHandLine +
                "</td></tr>";
    }
    return rows;
}

/// The safety functions tested: a row each, to fill in by hand.
QString SafetyFunctionsTable() {
    constexpr int kRows = 5;
    // The message holds the column titles separated by line breaks. Their count also sets the
    // number of cells in the empty rows, so a translation with another number of columns keeps the
    // table rectangular.
    const QStringList columns = WindowText(Message::ReportSafetyFunctionColumns).split('\n');
    // The heading must be exactly this message: the PDF layout searches for a block with the same
    // text to move this table along with the sign-off.
    QString html = "<h3>" + Escaped(WindowText(Message::ReportSafetyFunctions)) +
                   "</h3><table cellpadding=\"8\" border=\"1\" cellspacing=\"0\" width=\"100%\">" +
                   HtmlRow(columns, "th");
    // A no-break space keeps an empty row a line high.
    const QStringList empty(columns.size(), QString(QChar(0x00A0)));
    for (int row = 0; row < kRows; ++row) {
        html += HtmlRow(empty);
    }
    return html + "</table>";
}

} // namespace

// The two literals are joined at compile time, so KVX_VERSION has to be defined as a string
// literal. The PDF writer also records this text as the creator.
const char kRecordTool[] = "kvx-crc " KVX_VERSION;

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Takes plain text and escapes it, so ready-made HTML passed as a cell would show its tags as
// text. Both values go into the pattern in a single arg call; a cell that itself contains "%1" is
// therefore left as it is.
QString HtmlRow(const QStringList& cells, const char* cell) {
    QString row = "<tr>";
    for (const QString& text : cells) {
        row += QString("<%1>%2</%1>").arg(cell, Escaped(text));
    }
    return row + "</tr>";
}

QString Checksum(std::string_view bytes) {
    return QString::fromStdString(Sha256Hex(bytes));
}

// Returns finished HTML, which must not be passed through HtmlRow or Escaped again.
QString ChecksumHtml(const QString& checksum) {
    return "<span style=\"font-family:monospace\">" + Escaped(checksum) + "</span>";
}

// Builds its row by hand because HtmlRow would escape the markup around the checksum.
QString ChecksumRow(const QString& label, const QString& checksum) {
    return "<tr><td>" + Escaped(label) + "</td><td>" + ChecksumHtml(checksum) + "</td></tr>";
}

QString TimeWithZone(const QDateTime& time) {
    const int offset = time.offsetFromUtc();
    // The sign is taken from the offset separately, so hours and minutes are worked out from its
    // absolute value. An offset of -12600 seconds is 210 minutes and prints as "-03:30"; UTC
    // prints as "+00:00".
    const int minutes = std::abs(offset) / 60;
    return time.toString("yyyy-MM-ddTHH:mm:ss") + (offset < 0 ? "-" : "+") +
           QString("%1:%2")
               .arg(minutes / 60, 2, 10, QChar('0'))
               .arg(minutes % 60, 2, 10, QChar('0'));
}

// Raises Exception if the file cannot be opened or if reading fails midway, so a checksum over
// part of a file is never returned. The result carries the file name without its folder.
RecordedFile ReadRecordedFile(const std::filesystem::path& file) {
    QFile in(PathText(file));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Read piece by piece: a record may be large, and memory stays bounded.
    if (!in.open(QIODevice::ReadOnly) || !hash.addData(&in)) {
        throw Exception(
            WindowText(Message::CannotRead).arg(PathText(file), in.errorString()).toStdString());
    }
    return {PathText(file.filename()), QString::fromLatin1(hash.result().toHex())};
}

// Returns rows only, for a table the caller opens. The checksum and node ID are taken from the
// caller and not read from the document here; an empty node ID shows as no value.
QString FileFactsRows(const std::filesystem::path& file, const DcfDocument& document,
                      const QString& checksum, std::optional<int> nodeId) {
    const DcfDeviceFacts facts = ReadDeviceFacts(document);
    return HtmlRow({WindowText(Message::ReportFile), PathText(file.filename())}) +
           ChecksumRow(WindowText(Message::ReportChecksum), checksum) +
           HtmlRow({WindowText(Message::ReportVendor),
                    NamedNumber(facts.device, "VendorName", kVendorNumberKey)}) +
           HtmlRow({WindowText(Message::ReportProduct),
                    NamedNumber(facts.device, "ProductName", kProductNumberKey)}) +
           HtmlRow(
               {WindowText(Message::ReportRevision), FactText(facts.device, "RevisionNumber")}) +
           HtmlRow({WindowText(Message::ReportOrderCode), FactText(facts.device, "OrderCode")}) +
           HtmlRow(
               {WindowText(Message::ReportNodeName), FactText(facts.commissioning, "NodeName")}) +
           HtmlRow({WindowText(Message::ReportNodeId),
                    nodeId ? QString::number(*nodeId) : WindowText(Message::NoValue)}) +
           HtmlRow({WindowText(Message::ReportBitRate), BitRateText(facts.commissioning)});
}

QString SignatureSection(const DcfSignatureCheck& check, const QString& name,
                         const WindowCaptions& captions) {
    // The heading stands directly before the table and the verdict line directly after it. The PDF
    // layout relies on these neighbours to keep all three on one page where they fit.
    QString html = "<h3>" + Escaped(name) + " — " + QString::fromStdString(EntryName(check.entry)) +
                   "</h3><table cellpadding=\"3\">" +
                   HtmlRow({WindowText(Message::ReportParameter), WindowText(Message::ColumnObject),
                            WindowText(Message::ReportValue), WindowText(Message::ReportMeaning)},
                           "th");
    for (const CoveredRow& row : Rows(check, captions)) {
        html += CoveredRowHtml(row);
    }
    html += "</table><p>" + Escaped(WindowText(Message::ColumnStored)) + ": " +
            SignatureOrNoneText(check.stored) + " · " +
            Escaped(WindowText(Message::ColumnComputed)) + ": " +
            SignatureOrNoneText(check.computed) + " · " +
            Escaped(WindowText(Message::ColumnVerdict)) + ": <b>" +
            Escaped(VerdictText(check.verdict)) + "</b></p>";
    // A signature without a message gets no empty paragraph.
    if (!check.message.empty()) {
        html += "<p>" + Escaped(QString::fromStdString(check.message)) + "</p>";
    }
    return html;
}

// Each line becomes a row with a single cell, so the lines keep their order and their text is
// escaped.
QString ReadBackSection(const RecordedReadBack& readBack) {
    QString html = "<h3>" + Escaped(readBack.title) + "</h3><table cellpadding=\"2\">";
    for (const QString& line : readBack.lines) {
        html += HtmlRow({line});
    }
    return html + "</table>";
}

// The table for the previous record is opened in both branches and closed once at the end. With a
// known record its name and checksum are printed; without one, the same two labels get lines to
// fill in by hand. The safety functions come last, so that the sign-off can follow them directly.
QString AssessorHtml(const std::optional<RecordedFile>& previous) {
    QString html =
        "<h3>" + Escaped(WindowText(Message::ReportOnTheDevice)) +
        "</h3><table cellpadding=\"6\" width=\"100%\">" +
        HandRows({Message::ReportSerialNumber, Message::ReportFirmware, Message::ReportReason}) +
        "</table><h3>" + Escaped(WindowText(Message::ReportPreviousRecord)) + "</h3>";
    if (previous) {
        html += "<table cellpadding=\"3\">" +
                HtmlRow({WindowText(Message::ReportFile), previous->file}) +
                ChecksumRow(WindowText(Message::ReportChecksum), previous->checksum);
    } else {
        html += "<table cellpadding=\"6\" width=\"100%\">" +
                HandRows({Message::ReportFile, Message::ReportChecksum});
    }
    return html + "</table>" + SafetyFunctionsTable();
}

QString SignOffHtml(const QString& notValid) {
    // A reason here replaces the signature lines and the final verdict altogether, so a record
    // that is not valid offers no place to sign. An empty string means the record is valid.
    if (!notValid.isEmpty()) {
        return "<h3>" + Escaped(WindowText(Message::ReportNotToBeSigned)) +
               "</h3><p style=\"color:#B00020\">" + Escaped(notValid) + "</p>";
    }
    QString html;
    // The "prepared by" heading must hold exactly its message, since the PDF layout finds the
    // start of the sign-off by that text. In a record that is not valid the heading is absent, and
    // the layout leaves the pages as they are.
    for (const Message who : {Message::ReportPreparedBy, Message::ReportCheckedBy}) {
        html += "<h3>" + Escaped(WindowText(who)) + "</h3>" +
                "<table cellpadding=\"6\" width=\"100%\">";
        // The message lists the labels separated by line breaks, so the translation decides how
        // many lines each signer gets.
        for (const QString& line : WindowText(Message::ReportSignOffLines).split('\n')) {
            html +=
                "<tr><td width=\"25%\">" + Escaped(line) + "</td><td>" + kHandLine + "</td></tr>";
        }
        html += "</table>";
    }
    return html + "<h3>" + Escaped(WindowText(Message::ReportFinalVerdict)) +
           "</h3><table cellpadding=\"12\" border=\"2\" cellspacing=\"0\" width=\"100%\"><tr><td>" +
           Escaped(WindowText(Message::ReportFinalVerdictChoice)) + "</td></tr></table>";
}
