#include "DcfWindowFile.h"

#include "Form1Controls.h"
#include "QtText.h"
#include "Unit1.h"
#include "common/Exception.h"
#include "dcf/DcfCheck.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfFile.h"
#include "dcf/DcfRewrite.h"
#include "dcf/DcfSigning.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/FileTexts.h"
#include "signature/CalculateCrc.h"
#include "signature/RecordBuilders.h"
#include "signature/RecordFromValues.h"

#include <QFileDialog>
#include <QMessageBox>
#include <algorithm>

namespace {

QString Text(FileText text) {
    return ToQString(FileTextIn(text, LanguageIndex));
}

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

[[noreturn]] void Fail(FileText text, const QString& argument) {
    throw Exception(Text(text).arg(argument).toStdString());
}

QString VerdictText(DcfVerdict verdict) {
    switch (verdict) {
    case DcfVerdict::Ok:
        return Text(FileText::VerdictOk);
    case DcfVerdict::Mismatch:
        return Text(FileText::VerdictMismatch);
    case DcfVerdict::Absent:
        return Text(FileText::VerdictAbsent);
    case DcfVerdict::Refused:
        return Text(FileText::VerdictRefused);
    case DcfVerdict::Incomplete:
        return Text(FileText::VerdictIncomplete);
    }
    return {};
}

QString SignatureOrNone(const std::optional<std::uint16_t>& signature) {
    return signature ? QString::fromStdString(SignatureText(*signature)) : Text(FileText::NoValue);
}

void ShowSummary(QWidget* parent, const std::filesystem::path& path,
                 const std::array<DcfSignatureCheck, 4>& checks) {
    QStringList lines{PathText(path), QString()};
    QStringList details;
    for (const DcfSignatureCheck& check : checks) {
        lines << Text(FileText::SummaryLine)
                     .arg(QString::fromUtf8(check.objects->layout->name),
                          QString::fromStdString(EntryName(check.objects->stored)),
                          SignatureOrNone(check.stored), SignatureOrNone(check.computed),
                          VerdictText(check.verdict));
        if (!check.message.empty()) {
            details << QString::fromUtf8(check.objects->layout->name) + ": " +
                           QString::fromStdString(check.message);
        }
    }
    QMessageBox box(QMessageBox::Information, Text(FileText::SummaryTitle), lines.join('\n'),
                    QMessageBox::Ok, parent);
    box.setDetailedText(details.join('\n'));
    box.exec();
}

DcfDocument ReadDocument(const std::filesystem::path& path) {
    std::optional<std::string> text = ReadDcfFile(path);
    if (!text) {
        Fail(FileText::CannotRead, PathText(path));
    }
    return DcfDocument(std::move(*text));
}

/// A tab counts as configured by the file when the file holds any of its parameters.
bool Configures(const DcfDocument& document, const DcfSignatureObjects& objects) {
    return std::ranges::any_of(objects.parameters, [&](const DcfEntryId& id) {
        const std::optional<DcfEntry> entry = FindEntry(document, id.index, id.sub);
        return entry && entry->key != nullptr;
    });
}

/// The tab's values as its record takes them: the fields after their rules.
std::vector<std::int64_t> FieldValues(Form1Controls& controls, const SignatureLayout& layout) {
    ParameterRecord record{};
    BuildRecord(controls, layout, record);
    std::vector<std::int64_t> values;
    for (const FieldRule& rule : layout.fields) {
        const std::int64_t value = ConvertField(rule, controls.GetEditText(rule.edit));
        values.push_back(IsAccepted(rule.accepted, value) ? value : rule.defaultValue);
    }
    return values;
}

std::vector<DcfEntryWrite> WindowWrites(Form1Controls& controls, const DcfDocument& document) {
    std::vector<DcfEntryWrite> writes;
    for (const DcfSignatureObjects& objects : DcfSignatures) {
        if (!Configures(document, objects)) {
            continue;
        }
        const std::vector<std::int64_t> values = FieldValues(controls, *objects.layout);
        for (std::size_t i = 0; i < values.size(); ++i) {
            writes.push_back({objects.parameters[i], values[i], HexText(values[i])});
        }
        const std::uint16_t signature = SignatureOfValues(*objects.layout, values);
        writes.push_back({objects.stored, signature, SignatureText(signature)});
    }
    return writes;
}

bool Confirmed(QWidget* parent, const std::filesystem::path& path,
               const std::vector<DcfChange>& changes) {
    QStringList lines{Text(FileText::ConfirmSave).arg(PathText(path)), QString()};
    for (const DcfChange& change : changes) {
        lines << QString::fromStdString(change.entry) + ": " +
                     (change.before.empty() ? Text(FileText::NoValue)
                                            : QString::fromStdString(change.before)) +
                     " → " + QString::fromStdString(change.after);
    }
    QMessageBox box(QMessageBox::Question, Text(FileText::SummaryTitle), lines.join('\n'),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void Inform(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, Text(FileText::SummaryTitle), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

} // namespace

bool IsDcfFileName(const std::filesystem::path& path) {
    const QString extension = PathText(path.extension()).toLower();
    return extension == ".dcf" || extension == ".eds";
}

DcfWindowFile::DcfWindowFile(TForm1& form) : QObject(&form), form_(form) {}

void DcfWindowFile::OpenChosen() {
    QFileDialog dialog(&form_, Text(FileText::OpenTitle),
                       path_.empty() ? QString() : PathText(path_.parent_path()),
                       Text(FileText::FileFilter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        Open(dialog.selectedFiles().front().toStdU16String());
    }
}

void DcfWindowFile::Open(const std::filesystem::path& path) {
    const DcfDocument document = ReadDocument(path);
    const std::array<DcfSignatureCheck, 4> checks = CheckDcf(document);
    Form1Controls controls(form_);
    for (const DcfSignatureCheck& check : checks) {
        const std::span<const FieldRule> fields = check.objects->layout->fields;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (check.values[i]) {
                controls.SetEditText(
                    fields[i].edit, ToU16String(QString::fromStdString(HexText(*check.values[i]))));
            }
        }
    }
    path_ = path;
    CalculateCrc(controls);
    ShowSummary(&form_, path, checks);
}

void DcfWindowFile::Save() {
    if (path_.empty()) {
        throw Exception(Text(FileText::NoFileOpen).toStdString());
    }
    const DcfDocument document = ReadDocument(path_);
    Form1Controls controls(form_);
    const std::vector<DcfEntryWrite> writes = WindowWrites(controls, document);
    CalculateCrc(controls);
    const DcfRewrite rewrite = RewriteEntries(document, writes, DcfNodeId(document, std::nullopt));
    if (rewrite.missingEntry) {
        Fail(FileText::NoEntry, QString::fromStdString(EntryName(*rewrite.missingEntry)));
    }
    if (rewrite.changes.empty()) {
        Inform(&form_, Text(FileText::NothingToSave));
        return;
    }
    if (!Confirmed(&form_, path_, rewrite.changes)) {
        return;
    }
    if (!WriteDcfFile(path_, rewrite.text)) {
        Fail(FileText::CannotWrite, PathText(path_));
    }
}
