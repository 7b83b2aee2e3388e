#include "DcfReport.h"

#include "QtText.h"
#include "common/Exception.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfRewrite.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/FileTexts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

QString Text(FileText text) {
    return ToQString(FileTextIn(text, LanguageIndex));
}

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

QString Row(const QStringList& cells, const char* cell = "td") {
    QString row = "<tr>";
    for (const QString& text : cells) {
        row += QString("<%1>%2</%1>").arg(cell, Escaped(text));
    }
    return row + "</tr>";
}

QString SignatureOrNone(const std::optional<std::uint16_t>& signature) {
    return signature ? QString::fromStdString(SignatureText(*signature)) : Text(FileText::NoValue);
}

QString FileSection(const DcfReportContent& content) {
    const QString checksum =
        QCryptographicHash::hash(
            QByteArrayView(content.bytes.data(), static_cast<qsizetype>(content.bytes.size())),
            QCryptographicHash::Sha256)
            .toHex();
    return "<table cellpadding=\"3\">" +
           Row({Text(FileText::ReportFile), QString::fromStdU16String(content.file.u16string())}) +
           Row({Text(FileText::ReportChecksum), checksum}) +
           Row({Text(FileText::ReportNodeId),
                content.nodeId ? QString::number(*content.nodeId) : Text(FileText::NoValue)}) +
           Row({Text(FileText::ReportCreated),
                QDateTime::currentDateTime().toString(Qt::ISODate)}) +
           "</table>";
}

QString SignatureSection(const DcfSignatureCheck& check, const QString& tabName) {
    QString html = "<h3>" + Escaped(tabName) + " — " +
                   QString::fromStdString(EntryName(check.entry)) +
                   "</h3><table cellpadding=\"3\">" +
                   Row({Text(FileText::ReportParameter), Text(FileText::ColumnObject),
                        Text(FileText::ReportValue)},
                       "th");
    for (std::size_t i = 0; i < check.layout->fields.size(); ++i) {
        const FieldRule& field = check.layout->fields[i];
        const auto& value = i < check.values.size() ? check.values[i] : std::nullopt;
        html += Row({QString::fromUtf8(field.name), QString::fromStdString(EntryName(field.entry)),
                     value ? QString::fromStdString(HexText(*value)) : Text(FileText::NoValue)});
    }
    html += "</table><p>" + Escaped(Text(FileText::ColumnStored)) + ": " +
            SignatureOrNone(check.stored) + " · " + Escaped(Text(FileText::ColumnComputed)) + ": " +
            SignatureOrNone(check.computed) + " · " + Escaped(Text(FileText::ColumnVerdict)) +
            ": <b>" + Escaped(VerdictText(check.verdict)) + "</b></p>";
    if (!check.message.empty()) {
        html += "<p>" + Escaped(QString::fromStdString(check.message)) + "</p>";
    }
    return html;
}

QString Html(const DcfReportContent& content) {
    QString html = "<h1>" + Escaped(Text(FileText::ReportTitle)) + "</h1>" + FileSection(content);
    for (std::size_t i = 0; i < content.checks->size(); ++i) {
        html += SignatureSection((*content.checks)[i], content.tabNames[i]);
    }
    html += "<h3>" + Escaped(Text(FileText::ReportWriteOrder)) + "</h3><ol>";
    for (const QString& step : Text(FileText::ReportSteps).split('\n')) {
        html += "<li>" + Escaped(step) + "</li>";
    }
    html += "</ol><p>" + Escaped(Text(FileText::ReportSignatures)) + "</p>";
    for (int line = 0; line < 2; ++line) {
        html += "<p><br>______________________________________________________________</p>";
    }
    return html;
}

} // namespace

void WriteDcfReport(const std::filesystem::path& pdf, const DcfReportContent& content) {
    const QString name = QString::fromStdU16String(pdf.u16string());
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw Exception(ToQString(FileTextIn(FileText::CannotWrite, LanguageIndex))
                            .arg(name, file.errorString())
                            .toStdString());
    }
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setTitle(Text(FileText::ReportTitle));
    QTextDocument document;
    document.setHtml(Html(content));
    document.print(&writer);
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        throw Exception(ToQString(FileTextIn(FileText::CannotWrite, LanguageIndex))
                            .arg(name, file.errorString())
                            .toStdString());
    }
}
