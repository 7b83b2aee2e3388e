/*
 * Opens a configuration file into the window's fields, shows how its check came out, and saves the
 * fields back into it with fresh signatures. Open picks the profile, fills the fields, keeps the
 * document and runs the results dialog, whose signals lead to Save, SaveReport and SaveConcise.
 * Save reads the file again, rewrites and signs it, asks, and then writes. The path, document,
 * profile and list of replaced fields describe one and the same file and are set together in Open.
 * For a device other than the sensor the fields play no part, and the file is signed by its
 * profile alone.
 */
#include "DcfWindowFile.h"

#include "ConfigurationWindow.h"
#include "DcfFileReading.h"
#include "DcfNetworkView.h"
#include "DcfReport.h"
#include "DcfResultsDialog.h"
#include "QtText.h"
#include "RecordPdf.h"
#include "WindowTexts.h"
#include "common/Exception.h"
#include "common/PrintableText.h"
#include "dcf/ConciseCheck.h"
#include "dcf/DcfCheck.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfFile.h"
#include "dcf/DcfInteger.h"
#include "dcf/DcfParameterWrites.h"
#include "dcf/DcfRewrite.h"
#include "dcf/DcfSigning.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/LanguageTable.h"
#include "i18n/Messages.h"
#include "platform/ErrorReport.h"
#include "signature/AcceptedValuesText.h"
#include "signature/CalculateCrc.h"
#include "signature/NumberText.h"
#include "signature/RecordBuilders.h"
#include "signature/RecordFromValues.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QTabWidget>
#include <algorithm>
#include <span>

namespace {

// Marked as not returning, so callers need no return of their own after a refusal.
[[noreturn]] void Fail(Message text, const QString& argument) {
    throw Exception(WindowText(text).arg(argument).toStdString());
}

/// The tabs' names as the window shows them, in the layouts' order.
TabNames TabNamesOf(const ConfigurationWindow& window) {
    TabNames names;
    for (std::size_t i = 0; i < SignatureLayouts.size(); ++i) {
        names[i] = window.TabName(SignatureLayouts[i].tab);
    }
    return names;
}

/// Signing would write signatures: none is refused or incomplete, and one differs or is missing.
bool CanSign(std::span<const DcfSignatureCheck> checks) {
    // One refused or incomplete signature blocks signing for the whole file, whatever the others
    // say.
    const auto blocked = [](const DcfSignatureCheck& check) {
        return check.verdict == DcfVerdict::Refused || check.verdict == DcfVerdict::Incomplete;
    };
    // An absent signature counts only when there is a computed value to put in its place. So Ok
    // with such an Absent can be signed, Ok with Ok cannot because nothing would change, and
    // Mismatch with Refused cannot because of the refusal.
    const auto writable = [](const DcfSignatureCheck& check) {
        return check.verdict == DcfVerdict::Mismatch ||
               (check.verdict == DcfVerdict::Absent && check.computed.has_value());
    };
    return std::ranges::none_of(checks, blocked) && std::ranges::any_of(checks, writable);
}

/// Whether every signature the text holds checks right by the profile.
bool ChecksRight(const std::string& text, const DcfProfile& profile) {
    // The text is parsed afresh, so the verdict rests on the text itself and not on a document
    // already held in memory.
    return SignaturesRight(
        profile.check(DcfDocument(text, profile.interest()), std::nullopt, WindowLanguage()));
}

/// Another device's file signed as kvx-crc-cli sign --profile signs it: the fields are the
/// sensor's, and none of them goes into the file.
DcfSigning SignedByProfile(const DcfDocument& document, const DcfProfile& profile) {
    DcfSigning signing = SignDcf(document, std::nullopt, WindowLanguage(), profile);
    if (signing.outcome == DcfSigning::Outcome::Refused) {
        Fail(Message::NotWritten, QString::fromStdString(signing.message));
    }
    return signing;
}

/// The tab's values as its record takes them: the fields after their rules.
std::vector<std::int64_t> FieldValues(const FieldAccess& controls, const SignatureLayout& layout) {
    // Holds one value per rule, in the order of the rules; FieldText relies on that to find a
    // field's value again.
    std::vector<std::int64_t> values;
    for (const FieldRule& rule : layout.fields) {
        const std::int64_t value = ConvertField(rule, controls.GetEditText(rule.edit));
        // A number outside the accepted values gives way to the rule's default, so what is typed
        // in a field is not always what is written.
        values.push_back(IsAccepted(rule.accepted, value) ? value : rule.defaultValue);
    }
    return values;
}

/// "Safety speed - 61FF/02: preset (0x20)", to name a field the user can find.
QString FieldText(const ConfigurationWindow& window, std::span<const LayoutValues> tabs,
                  const SignatureLayout& layout, const FieldRule& field) {
    // The layout must be among the tabs, as the search result is used untested. The field must be
    // an element of that layout's own list, because its distance from the start serves as the
    // index: the third field reads values[2].
    const auto tab = std::ranges::find(tabs, &layout, &LayoutValues::layout);
    const std::int64_t value = tab->values[static_cast<std::size_t>(&field - layout.fields.data())];
    return window.TabName(layout.tab) + ": " + QString::fromUtf8(field.name) + " (" +
           QString::fromStdString(HexText(value)) + ")";
}

[[noreturn]] void RefuseConflict(const ConfigurationWindow& window,
                                 std::span<const LayoutValues> tabs,
                                 const DcfValueConflict& conflict) {
    // Two fields can stand for the same entry, and the file holds one value for it. Both fields
    // are named with their values, so the user can see which one to change.
    throw Exception(WindowText(Message::ValuesDiffer)
                        .arg(FieldText(window, tabs, *conflict.firstLayout, *conflict.first),
                             FieldText(window, tabs, *conflict.secondLayout, *conflict.second),
                             QString::fromStdString(EntryName(conflict.first->entry)))
                        .toStdString());
}

/// The fields' values, after their rules, of every tab the file configures.
std::vector<LayoutValues> ConfiguredTabs(const FieldAccess& controls, const DcfDocument& document) {
    std::vector<LayoutValues> tabs;
    for (const SignatureLayout& layout : SignatureLayouts) {
        // A tab the file does not configure is skipped, so what its fields happen to show never
        // enters the file. The pointer kept is that of the layout in SignatureLayouts itself,
        // which lets FieldText find the tab by address.
        if (ConfiguresLayout(document, layout)) {
            tabs.push_back({&layout, FieldValues(controls, layout)});
        }
    }
    return tabs;
}

/// Leaves out the write of each entry whose fields all still show the default that replaced a value
/// the device does not accept: that default is the window's, not the user's, and goes into the
/// file only once the user has put a value of their own in the field.
void LeaveOutResets(const ConfigurationWindow& window, std::span<const FieldRule* const> replaced,
                    std::vector<DcfEntryWrite>& writes) {
    // An entry may be shown by several replaced fields. If two were replaced and the user has
    // edited one, that one is no longer marked and the write stays; with both still marked it is
    // dropped.
    std::erase_if(writes, [&](const DcfEntryWrite& write) {
        const auto resetFor = [&](const FieldRule* field) { return field->entry == write.entry; };
        // Fields of other entries pass as untouched, so that only the fields of this write decide.
        const auto untouched = [&](const FieldRule* field) {
            return !resetFor(field) || window.FieldMarked(field->edit);
        };
        // The first condition is needed because the second is also true when no replaced field
        // belongs to the entry; without it, ordinary writes would be dropped as well.
        return std::ranges::any_of(replaced, resetFor) && std::ranges::all_of(replaced, untouched);
    });
}

/// The parameters of every tab the file configures, one value per entry, but for the defaults
/// the window put in place of values the device does not accept.
std::vector<DcfEntryWrite> WindowWrites(ConfigurationWindow& window, const DcfDocument& document,
                                        std::span<const FieldRule* const> replaced) {
    const std::vector<LayoutValues> tabs = ConfiguredTabs(window.Fields(), document);
    DcfParameterWrites decided = ParameterWrites(tabs);
    // Tested before the replaced defaults are left out, so a disagreement is refused even where
    // one of the two values is such a default.
    if (decided.conflict) {
        RefuseConflict(window, tabs, *decided.conflict);
    }
    LeaveOutResets(window, replaced, decided.writes);
    return decided.writes;
}

/// The file with the window's parameters, signed as kvx-crc-cli sign signs it; the changes are
/// those of both steps.
DcfSigning SignedWithFields(ConfigurationWindow& window, const DcfDocument& document,
                            std::span<const FieldRule* const> replaced) {
    // Taken once from the file and used for both steps, so a value written relative to the node id
    // means the same number in each.
    const std::optional<int> nodeId = DcfNodeId(document, std::nullopt);
    // The parameters have to go in before signing, because the signatures are computed over them;
    // the other way round they would cover the old values.
    DcfRewrite parameters = RewriteEntries(document, WindowWrites(window, document, replaced),
                                           nodeId, WindowLanguage());
    if (parameters.refusedEntry) {
        Fail(Message::NotWritten, QString::fromStdString(parameters.refusal));
    }
    DcfSigning signing = SignDcf(DcfDocument(parameters.text.Joined()), nodeId, WindowLanguage());
    if (signing.outcome == DcfSigning::Outcome::Refused) {
        Fail(Message::NotWritten, QString::fromStdString(signing.message));
    }
    // Where the signatures already fit, the rewritten text is taken as the result, so that changed
    // parameters are not lost.
    if (signing.outcome == DcfSigning::Outcome::AlreadyCorrect) {
        signing.text = std::move(parameters.text);
    }
    // The parameters' changes go in front, in the order the steps were made. Save takes an empty
    // list to mean that there is nothing to write.
    signing.changes.insert(signing.changes.begin(), parameters.changes.begin(),
                           parameters.changes.end());
    return signing;
}

/// The tabs whose signature covers the entry, as the window names them; empty for none.
QString TabsOf(const ConfigurationWindow& window, const std::string& entry) {
    QStringList tabs;
    for (const SignatureLayout& layout : SignatureLayouts) {
        // The entry that stores the signature counts too, so a renewed signature is listed under
        // its tab just like a changed parameter. An entry that several tabs share names them all.
        const bool covers = EntryName(layout.stored) == entry ||
                            std::ranges::any_of(layout.fields, [&](const FieldRule& field) {
                                return EntryName(field.entry) == entry;
                            });
        if (covers) {
            tabs << window.TabName(layout.tab);
        }
    }
    return tabs.join(", ");
}

/// A value as it stands in the file, with its number in hexadecimal where the text is another
/// form ("25 (0x19)", "$NODEID+0x100 (0x105)").
QString AsItStands(const std::string& text, std::optional<int> nodeId) {
    if (text.empty()) {
        return WindowText(Message::NoValue);
    }
    // The text comes straight from the file, so it is made printable before it goes into a
    // message.
    const QString shown = QString::fromStdString(PrintableText(text));
    const DcfInteger number = ParseDcfInteger(text, nodeId);
    // The number is added only where it tells something new: a text already in the form HexText
    // gives, such as "0x19", stands alone, and so does one that is no number.
    if (number.error != DcfIntegerError::None || HexText(number.value) == text) {
        return shown;
    }
    return shown + " (" + QString::fromStdString(HexText(number.value)) + ")";
}

/// "Safety speed - 61FF/02: 6101sub5: 100 (0x64) → 0xC8"
QString ChangeLine(const ConfigurationWindow& window, const DcfChange& change,
                   std::optional<int> nodeId) {
    // An entry that no tab covers is listed without a name in front.
    const QString tabs = TabsOf(window, change.entry);
    return (tabs.isEmpty() ? QString() : tabs + ": ") + QString::fromStdString(change.entry) +
           ": " + AsItStands(change.before, nodeId) + " → " + AsItStands(change.after, nodeId);
}

/// Lists the changes, first apart those that replace a value of the file the device does not
/// accept, so that none is changed unseen.
bool Confirmed(ConfigurationWindow& window, const std::filesystem::path& path,
               const std::vector<DcfChange>& changes, std::span<const FieldRule* const> replaced,
               std::optional<int> nodeId) {
    // The heading is the first line, so more than one line after the loop means that at least one
    // replaced value was found.
    QStringList lines{WindowText(Message::ConfirmSave).arg(PathText(path))};
    QStringList others;
    for (const DcfChange& change : changes) {
        // A change names its entry as text, so the field's entry is put into the same form before
        // they are compared.
        const bool wasRefused = std::ranges::any_of(replaced, [&](const FieldRule* field) {
            return EntryName(field->entry) == change.entry;
        });
        (wasRefused ? lines : others) << ChangeLine(window, change, nodeId);
    }
    // The two inserts push the replaced values down below their own heading. With one replaced
    // value and one other change the lines are: question, blank, heading, replaced value, blank,
    // second heading, other change.
    if (lines.size() > 1) {
        lines.insert(1, QString());
        lines.insert(2, WindowText(Message::RefusedValuesReplaced));
        if (!others.isEmpty()) {
            lines << QString() << WindowText(Message::OtherChanges);
        }
    } else {
        lines << QString();
    }
    lines << others;
    QMessageBox box(QMessageBox::Question, WindowText(Message::SummaryTitle), lines.join('\n'),
                    QMessageBox::Yes | QMessageBox::No, &window.DialogParent());
    // Enter alone does not write the file; only Yes does.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

/// The file changed on disk after it was read for the save: nothing was written.
bool OpenAgainOffered(QWidget* parent, const std::filesystem::path& path) {
    // A Yes leads Save to Open, which fills the fields from the disk again, so edits in the fields
    // give way to the file's values.
    QMessageBox box(QMessageBox::Warning, WindowText(Message::SummaryTitle),
                    WindowText(Message::ChangedSinceRead).arg(PathText(path)),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

/// Why a field shows its default rather than the file's value.
QString NotTakenText(const QString& fileName, const FieldRule& field, std::int64_t value) {
    // All four places are filled in one call, so a percent sign in the file name cannot be taken
    // for a further place.
    return WindowText(Message::FieldNotTaken)
        .arg(fileName, QString::fromStdString(HexText(value)),
             QString::fromStdString(EntryName(field.entry)),
             QString::fromStdString(DescribeAcceptedValues(field, WindowLanguage())));
}

void Inform(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, WindowText(Message::SummaryTitle), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

DcfWindowFile::DcfWindowFile(QObject* parent, ConfigurationWindow& window)
    : QObject(parent), window_(window) {}

void DcfWindowFile::OpenChosen() {
    if (!MayLeave()) {
        return;
    }
    QFileDialog dialog(&window_.DialogParent(), WindowText(Message::OpenTitle),
                       path_.empty() ? QString() : PathText(path_.parent_path()),
                       WindowText(Message::FileFilter));
    // Several files may be chosen. IsNetwork decides whether they go to the network view; if not,
    // only the first is opened.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    std::vector<std::filesystem::path> files;
    for (const QString& file : dialog.selectedFiles()) {
        files.emplace_back(file.toStdU16String());
    }
    // The unsaved edits were asked about before the choice.
    if (IsNetwork(files)) {
        ShowDcfNetwork(window_.DialogParent(), files);
    } else {
        Open(files.front());
    }
}

void DcfWindowFile::OpenOperands(std::span<const std::filesystem::path> operands) {
    // The network view does not replace the open file here, so nothing is asked; a single file
    // goes through OpenInstead, which does ask. Without operands nothing happens.
    if (IsNetwork(operands)) {
        ShowDcfNetwork(window_.DialogParent(), operands);
    } else if (!operands.empty()) {
        OpenInstead(operands.front());
    }
}

void DcfWindowFile::OpenInstead(const std::filesystem::path& path) {
    if (MayLeave()) {
        Open(path);
    }
}

// Does not ask about unsaved edits itself: OpenChosen and OpenInstead do so beforehand through
// MayLeave.
void DcfWindowFile::Open(const std::filesystem::path& path) {
    // Read with the interest of every profile, because which one fits is known only from the
    // document. If reading raises, the former file is still open and unchanged.
    ReadConfiguration read = ReadConfigurationFile(path, EveryProfileInterest());
    // Each file is judged by its own device, as the network's check judges it.
    profile_ = FittingProfile(read.document).profile;
    const std::vector<DcfSignatureCheck> checks =
        profile_->check(read.document, std::nullopt, WindowLanguage());
    // Emptied before the fields are filled, since ShowFileValues adds to it for each check.
    replaced_.clear();
    if (OfTheSensor()) {
        for (const DcfSignatureCheck& check : checks) {
            ShowFileValues(path, read.document, check);
        }
    } else {
        ShowOtherDevice(path);
    }
    path_ = path;
    // The document is moved only now, after the checks and the fields have been taken from it.
    opened_.emplace(std::move(read.document));
    // A concise DCF and a read-back belong to the file open before, and a record of this one must
    // not cite them.
    concise_.reset();
    readBack_.reset();
    emit fileShown();
    // Comes after the fields are filled, so the signatures in the window belong to the values
    // shown.
    CalculateCrc(window_.Fields());
    // Last, because it returns only when the dialog is closed, and the dialog's buttons work on
    // the members set above.
    ShowResults(checks);
}

bool DcfWindowFile::OfTheSensor() const {
    // Told apart by address, so SensorProfile has to hand out the same object each time.
    return profile_ == &SensorProfile();
}

std::vector<DcfSignatureCheck> DcfWindowFile::Checks() const {
    // Needs an open file, as the document is used untested. SaveConcise and SaveReport test for it
    // first, and the dialog's sign button exists only after Open has set it.
    return profile_->check(*opened_, std::nullopt, WindowLanguage());
}

void DcfWindowFile::ShowOtherDevice(const std::filesystem::path& path) {
    const QString why = WindowText(Message::TabOfOtherDevice)
                            .arg(PathText(path.filename()), QString::fromUtf8(profile_->name));
    // Every field goes back to its design text and loses its mark, so that values of a sensor's
    // file opened earlier are not taken for this device's.
    CalculationWindow& controls = window_.Fields();
    for (const SignatureLayout& layout : SignatureLayouts) {
        window_.MarkTab(layout.tab, why);
        for (const FieldRule& field : layout.fields) {
            controls.SetEditText(field.edit, field.designText);
            window_.MarkField(field.edit, QString());
        }
    }
}

void DcfWindowFile::ShowFileValues(const std::filesystem::path& path, const DcfDocument& document,
                                   const DcfSignatureCheck& check) {
    // The check must carry a layout, which is why Open comes here only for a file of the sensor.
    const SignatureLayout& layout = *check.layout;
    const QString fileName = PathText(path.filename());
    window_.MarkTab(layout.tab, ConfiguresLayout(document, layout)
                                    ? QString()
                                    : WindowText(Message::TabNotInFile).arg(fileName));
    CalculationWindow& controls = window_.Fields();
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const FieldRule& field = layout.fields[i];
        // The check may hold fewer values than the layout has fields. A missing place is treated
        // like an empty one: the field shows its design text and is not marked.
        const std::optional<std::int64_t> value =
            i < check.values.size() ? check.values[i] : std::nullopt;
        if (!value) {
            // Shows what it shows when the window opens.
            controls.SetEditText(field.edit, field.designText);
            window_.MarkField(field.edit, QString());
            continue;
        }
        // A value the device does not accept shows as the rules reset it, on every tab.
        const std::int64_t given = *value;
        const bool accepted = IsAccepted(field.accepted, given);
        controls.SetEditText(field.edit, accepted
                                             ? ToU16String(QString::fromStdString(HexText(given)))
                                             : std::u16string(field.resetText));
        window_.MarkField(field.edit, accepted ? QString() : NotTakenText(fileName, field, given));
        if (!accepted) {
            // Goes together with the mark set above: LeaveOutResets drops a write only where the
            // field is listed here and still marked. Confirmed uses the list to show such changes
            // apart.
            replaced_.push_back(&field);
        }
    }
}

void DcfWindowFile::ShowResults(const std::vector<DcfSignatureCheck>& checks) {
    DcfResultsDialog dialog(&window_.DialogParent(), path_, checks,
                            NamesOf(checks, TabNamesOf(window_)), CanSign(checks), *profile_);
    connect(&dialog, &DcfResultsDialog::signRequested, &dialog, [this, &dialog] {
        // An exception must not travel through Qt's event loop, so each handler reports it on the
        // spot and the dialog stays open.
        ReportingExceptions([this, &dialog] {
            // Checks are made anew from the document Save has just stored. After a save that was
            // declined, the old results stay on display.
            if (Save()) {
                const std::vector<DcfSignatureCheck> now = Checks();
                dialog.ShowChecks(now, CanSign(now));
            }
        });
    });
    connect(&dialog, &DcfResultsDialog::reportRequested, &dialog, [this, &dialog] {
        ReportingExceptions([this, &dialog] {
            SaveRecordChosen(dialog, PathText(path_.stem()),
                             [this](const std::filesystem::path& pdf) { SaveReport(pdf); });
        });
    });
    connect(&dialog, &DcfResultsDialog::conciseRequested, &dialog, [this, &dialog] {
        ReportingExceptions([this, &dialog] { SaveConciseChosen(dialog); });
    });
    dialog.exec();
}

void DcfWindowFile::SaveConciseChosen(QWidget& parent) {
    // The name offered is the configuration file's with another ending, in the same folder:
    // unit.dcf suggests unit.bin.
    SaveChosen(parent,
               {Message::SaveConcise, Message::ConciseFilter, "bin",
                PathText(path_.parent_path() / path_.stem()) + ".bin", Message::ConciseSaved},
               [this](const std::filesystem::path& concise) { SaveConcise(concise); });
}

void DcfWindowFile::SaveConcise(const std::filesystem::path& concise) {
    if (!opened_) {
        throw Exception(WindowText(Message::NoFileOpen).toStdString());
    }
    const std::vector<DcfSignatureCheck> checks = Checks();
    // Asked before the plan is made, in the same order as the dialog, so a refused plan gives its
    // reason instead of a file.
    if (const std::string refusal = PlanRefusal(checks, WindowLanguage()); !refusal.empty()) {
        throw Exception(refusal);
    }
    const std::optional<std::string> bytes = CheckedConciseDcf(PlanWrites(checks, *profile_));
    // Without bytes from the check nothing is written, and the message names the plan as the
    // cause.
    if (!bytes) {
        throw Exception(WindowText(Message::CannotWrite)
                            .arg(PathText(concise), WindowText(Message::PlanTitle))
                            .toStdString());
    }
    if (const FileProblem problem = WriteDcfOutput(concise, *bytes, kNewDcfPermissions);
        problem != FileProblem::None) {
        throw Exception(WindowText(Message::CannotWrite)
                            .arg(PathText(concise), FileProblemText(problem))
                            .toStdString());
    }
    // Noted only after the write succeeded, with the checksum of the very bytes written, so a
    // record cites only a file that was really saved.
    concise_ = RecordedFile{PathText(concise.filename()), Checksum(*bytes)};
}

void DcfWindowFile::SaveReport(const std::filesystem::path& pdf) {
    if (!opened_) {
        throw Exception(WindowText(Message::NoFileOpen).toStdString());
    }
    const std::vector<DcfSignatureCheck> checks = Checks();
    RecordCircumstances circumstances;
    // Both are empty unless a concise DCF was saved or the device was read since the file was
    // opened or last rewritten.
    circumstances.concise = concise_;
    circumstances.readBack = readBack_;
    WriteDcfReport(pdf, {path_, &*opened_, DcfNodeId(*opened_, std::nullopt), profile_, checks,
                         NamesOf(checks, TabNamesOf(window_)), circumstances});
}

// Returns true when nothing is left to save, which includes a file that needed no change, and
// false when the user declined or the file had changed on disk. Other failures raise. MayLeave
// relies on this to decide whether the file may be left.
bool DcfWindowFile::Save() {
    if (path_.empty()) {
        throw Exception(WindowText(Message::NoFileOpen).toStdString());
    }
    // Read afresh, so the changes are worked out against the file as it stands now. Its stamp and
    // text go along to WriteDcfFile, which reports a change made while the user was being asked.
    const ReadConfiguration read = ReadConfigurationFile(path_, EveryProfileInterest());
    const DcfSigning signing = OfTheSensor() ? SignedWithFields(window_, read.document, replaced_)
                                             : SignedByProfile(read.document, *profile_);
    CalculationWindow& controls = window_.Fields();
    // Brings the window's signatures in line with the fields before the user is asked, and it
    // stays so even if the save is declined.
    CalculateCrc(controls);
    if (signing.changes.empty()) {
        Inform(&window_.DialogParent(), WindowText(Message::NothingToSave));
        // The text just read replaces the document held, so later checks and comparisons start
        // from the file's present state.
        opened_.emplace(std::string(read.document.Text()), EveryProfileInterest());
        emit fileShown();
        return true;
    }
    if (!Confirmed(window_, path_, signing.changes, replaced_,
                   DcfNodeId(read.document, std::nullopt))) {
        return false;
    }
    const FileProblem problem =
        WriteDcfFile(path_, signing.text.Content(), FileAsRead{read.stamp, read.document.Text()});
    if (problem == FileProblem::Changed) {
        if (OpenAgainOffered(&window_.DialogParent(), path_)) {
            Open(path_);
        }
        // False even after the file was opened again: the fields' values were not saved, so a
        // caller must not go on as if they had been.
        return false;
    }
    if (problem != FileProblem::None) {
        // A write that broke off has a message of its own, because the file on disk may no longer
        // be whole.
        const Message text =
            problem == FileProblem::PartlyWritten ? Message::WriteBrokeOff : Message::CannotWrite;
        throw Exception(
            WindowText(text).arg(PathText(path_), FileProblemText(problem)).toStdString());
    }
    // Built from the text that was written, so that Checks and HasUnsavedEdits compare with what
    // the file now holds.
    opened_.emplace(signing.text.Joined(), EveryProfileInterest());
    // A concise DCF saved before holds the file's former plan; a read-back compared the device
    // with the former file.
    concise_.reset();
    readBack_.reset();
    emit fileShown();
    // The written text is checked once more for the message only; the save counts as done with
    // either outcome.
    Inform(&window_.DialogParent(),
           WindowText(ChecksRight(signing.text.Joined(), *profile_) ? Message::SavedAndChecked
                                                                    : Message::SavedNotAllRight)
               .arg(PathText(path_)));
    return true;
}

bool DcfWindowFile::HasUnsavedEdits() const {
    // The fields are the sensor's: another device's file holds none of them.
    if (!opened_ || !OfTheSensor()) {
        return false;
    }
    CalculationWindow& controls = window_.Fields();
    const std::vector<LayoutValues> tabs = ConfiguredTabs(controls, *opened_);
    DcfParameterWrites decided = ParameterWrites(tabs);
    if (decided.conflict) {
        // The file holds one value per entry, so of two fields that disagree at least one differs
        // from it.
        return true;
    }
    // Without this, a file with a value that is not accepted would count as edited as soon as it
    // is opened.
    LeaveOutResets(window_, replaced_, decided.writes);
    // A trial run of the rewrite that Save makes, without signing; its text is thrown away and
    // only its outcome counts.
    const DcfRewrite rewrite =
        RewriteEntries(*opened_, decided.writes, DcfNodeId(*opened_, std::nullopt));
    // A refused entry counts as an edit too, so the user is asked before the fields are given up.
    return rewrite.refusedEntry || !rewrite.changes.empty();
}

bool DcfWindowFile::MayLeave() {
    // With no file open, or with another device's file, there is nothing to lose and no question
    // is asked.
    if (!HasUnsavedEdits()) {
        return true;
    }
    QMessageBox box(QMessageBox::Question, WindowText(Message::SummaryTitle),
                    WindowText(Message::UnsavedEdits).arg(PathText(path_)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    &window_.DialogParent());
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        // Leaving depends on the save: if it is declined or the file has changed on disk, the
        // present file stays.
        return Save();
    case QMessageBox::Discard:
        return true;
    // Cancel stays with the file, and so does closing the box without a choice.
    default:
        return false;
    }
}
