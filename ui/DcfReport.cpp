/*
 * Builds the record of one configuration file as HTML and has it written as a PDF. Html sets the
 * order of the parts: state and advice, file facts, signatures, configuration valid, write plan,
 * read-back and sign-off. SignaturesRight over the checks decides the colour of the state, the
 * closing part and the flag passed with the PDF. The content's names run parallel to its checks,
 * and its document and profile are reached through pointers, so both must be set and stay alive
 * during the call.
 */
#include "DcfReport.h"

#include "DcfFileReading.h"
#include "QtText.h"
#include "RecordPdf.h"
#include "WindowCaptions.h"
#include "WindowTexts.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfFile.h"
#include "dcf/DcfSrdoCheck.h"
#include "dcf/DcfWritePlan.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/LanguageTable.h"
#include "i18n/Messages.h"
#include "signature/NumberText.h"

#include <QDateTime>

namespace {

/// That every signature is right; else which are not.
QString StateText(const DcfReportContent& content) {
    // Each wrong signature is named with its verdict, in the order of the checks; names must hold
    // an entry for every check.
    QStringList wrong;
    for (std::size_t i = 0; i < content.checks.size(); ++i) {
        const DcfSignatureCheck& check = content.checks[i];
        if (!SignatureRight(check)) {
            wrong << content.names[i] + " " + VerdictText(check.verdict);
        }
    }
    return wrong.isEmpty() ? WindowText(Message::ReportAllRight)
                           : WindowText(Message::ReportNotValid).arg(wrong.join(", "));
}

/// What to do about each verdict that keeps the record from being valid: signing mends a
/// mismatch once the parameters are the intended ones, never a refused or missing value.
QString AdviceHtml(std::span<const DcfSignatureCheck> checks) {
    // The order here is the order of the advice on the page. Each piece appears at most once
    // however many signatures share the verdict: three mismatches and one refusal give two items,
    // the refusal first.
    const std::pair<DcfVerdict, Message> advice[] = {
        {DcfVerdict::Refused, Message::ReportAdviceRefused},
        {DcfVerdict::Incomplete, Message::ReportAdviceIncomplete},
        {DcfVerdict::Mismatch, Message::ReportAdviceMismatch}};
    QString html;
    for (const auto& [verdict, text] : advice) {
        // A copy: lambdas capture structured bindings only from clang 16 on.
        const DcfVerdict wanted = verdict;
        if (std::ranges::any_of(checks,
                                [wanted](const auto& check) { return check.verdict == wanted; })) {
            html += "<li>" + Escaped(WindowText(text)) + "</li>";
        }
    }
    // With none of the three verdicts present nothing is returned, so the page gets no empty list.
    return html.isEmpty() ? html : "<ul>" + html + "</ul>";
}

/// Every signature right, in green; else, in red, which are not, and what to do about them.
QString StateSection(const DcfReportContent& content) {
    const bool valid = SignaturesRight(content.checks);
    return QString("<p style=\"color:%1; font-weight:bold\">%2</p>")
               .arg(valid ? "#1B7F3B" : "#B00020", Escaped(StateText(content))) +
           AdviceHtml(content.checks);
}

QString FileSection(const DcfReportContent& content, const QString& checksum) {
    return "<table cellpadding=\"3\">" + HtmlRow({WindowText(Message::ReportTool), kRecordTool}) +
           FileFactsRows(content.file, *content.document, checksum, content.nodeId) +
           HtmlRow(
               {WindowText(Message::ReportCreated), TimeWithZone(content.circumstances.created)}) +
           "</table>";
}

QString ConfigurationValidSection(const DcfReportContent& content) {
    // The node ID goes along with the document, and a flag without a value is shown as the NoValue
    // text instead of a number.
    const DcfConfigurationValid flag = ConfigurationValidOf(*content.document, content.nodeId);
    const QString value =
        flag.value ? QString::fromStdString(HexText(*flag.value)) : WindowText(Message::NoValue);
    return "<h3>" + Escaped(WindowText(Message::ReportConfigurationValid).arg(value)) + "</h3><p>" +
           Escaped(WindowText(Message::ReportValidMeaning)) + "</p>";
}

/// The write plan: each write with why it stands there; or why the file has none.
QString WritePlanSection(const DcfReportContent& content) {
    QString html = "<h3>" + Escaped(WindowText(Message::ReportWriteOrder)) + "</h3>";
    // A refusal takes the place of the whole plan: PlanWrites is asked only when PlanRefusal
    // returned an empty text.
    const std::string refusal = PlanRefusal(content.checks, WindowLanguage());
    if (!refusal.empty()) {
        return html + "<p>" + Escaped(QString::fromStdString(refusal)) + "</p>";
    }
    html += "<p>" + Escaped(WindowText(Message::PlanBefore)) + "</p><table cellpadding=\"2\">";
    int number = 0;
    // The rows keep the order PlanWrites gives, and the numbers count from 1, so the table reads
    // as a sequence of steps.
    for (const PlannedWrite& write : PlanWrites(content.checks, *content.profile)) {
        html += HtmlRow({QString::number(++number), QString::fromStdString(EntryName(write.entry)),
                         QString::fromStdString(SizeName(write.size)),
                         QString::fromStdString(HexText(write.value)),
                         QString::fromStdString(WriteWhy(write, WindowLanguage()))});
    }
    html += "</table><p>" + Escaped(WindowText(Message::PlanAfter)) + "</p>";
    // The sentence is escaped before its places are filled, because ChecksumHtml returns markup
    // that must stay as it is. The file name is therefore escaped on its own.
    if (const std::optional<RecordedFile>& concise = content.circumstances.concise) {
        html += "<p>" +
                Escaped(WindowText(Message::ReportConcise))
                    .arg(Escaped(concise->file), ChecksumHtml(concise->checksum)) +
                "</p>";
    }
    return html;
}

// The checksum comes in from the caller, so that the file section and the PDF's own texts show the
// same one without hashing again.
QString Html(const DcfReportContent& content, const QString& checksum) {
    QString html = "<h1>" + Escaped(WindowText(Message::ReportTitle)) + "</h1>" +
                   StateSection(content) + FileSection(content, checksum);
    // The parameters as the window names them, in its language.
    const WindowCaptions captions;
    // Signatures that are right get their section too, so the record shows what each one covers.
    for (std::size_t i = 0; i < content.checks.size(); ++i) {
        html += SignatureSection(content.checks[i], content.names[i], captions);
    }
    html += ConfigurationValidSection(content) + WritePlanSection(content);
    // Present only when the circumstances carry a read-back; otherwise the record does not mention
    // one.
    if (const std::optional<RecordedReadBack>& readBack = content.circumstances.readBack) {
        html += ReadBackSection(*readBack);
    }
    // A record that is not valid closes with the state text in its sign-off and leaves out the
    // assessor's part.
    if (!SignaturesRight(content.checks)) {
        return html + SignOffHtml(StateText(content));
    }
    return html + AssessorHtml(content.circumstances.previous) + SignOffHtml();
}

} // namespace

void WriteDcfReport(const std::filesystem::path& pdf, const DcfReportContent& content) {
    const QString fileName = PathText(content.file.filename());
    // Hashed once: a configuration file may be large.
    const QString checksum = Checksum(content.document->Text());
    // The short text carries only the first 16 characters of the checksum, followed by an
    // ellipsis; the file section inside the record is given all of it.
    WriteRecordPdf(pdf, Html(content, checksum),
                   WindowText(Message::ReportTitle) + " — " + fileName + " — " + kRecordTool,
                   fileName + " · SHA-256 " + checksum.left(16) + "…",
                   SignaturesRight(content.checks));
}
