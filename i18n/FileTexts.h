#pragma once

#include <string_view>

/// Texts of the window's device configuration file functions and its tooltips, which its own
/// language table does not hold. %1, %2, ... stand for what the caller fills in.
enum class FileText {
    OpenTitle,
    FileFilter,
    SummaryTitle,
    /// %1 signature name, %2 object, %3 stored, %4 computed, %5 verdict.
    SummaryLine,
    NoValue,
    VerdictOk,
    VerdictMismatch,
    VerdictAbsent,
    VerdictRefused,
    VerdictIncomplete,
    /// %1 the file, %2 why.
    CannotRead,
    /// %1 the file, %2 why; the file is as it was.
    CannotWrite,
    /// %1 the file, %2 why; the write broke off.
    WriteBrokeOff,
    /// %1 the file.
    ChangedSinceRead,
    /// %1 the file.
    UnsavedEdits,
    ReplacedByDefault,
    OtherChanges,
    NoFileOpen,
    /// %1 why, as the command line says it.
    NotWritten,
    /// %1 the file.
    NotConfiguration,
    /// %1 and %2 the two fields with their values, %3 the entry they share.
    ValuesDiffer,
    /// %1 the file.
    ConfirmSave,
    NothingToSave,
    /// The results dialog's columns.
    ColumnTab,
    ColumnObject,
    ColumnStored,
    ColumnComputed,
    ColumnVerdict,
    ColumnReason,
    /// What to do next, one sentence for each verdict.
    NextOk,
    NextMismatch,
    NextAbsent,
    NextRefused,
    NextIncomplete,
    /// The results dialog's buttons and the shortcuts it names.
    SignAndSave,
    SaveReport,
    ResultsKeys,
    ReportFilter,
    /// %1 the file.
    SavedAndChecked,
    /// %1 the file; some signature it holds is not ok after all.
    SavedNotAllRight,
    /// The commissioning record.
    ReportTitle,
    ReportFile,
    ReportChecksum,
    ReportNodeId,
    ReportCreated,
    ReportParameter,
    ReportValue,
    ReportWriteOrder,
    /// The steps of writing a configuration to the device, one per line.
    ReportSteps,
    /// The buttons' tooltips, with their shortcuts.
    CalculateToolTip,
    PrintToolTip,
    /// A field's tooltip: %1 the file, %2 its value, %3 the entry, %4 the values the device takes.
    FieldNotTaken,
    /// A tab's tooltip: %1 the file.
    TabNotInFile,
    /// The file box on the Options / Info tab.
    FileBoxTitle,
    FileBoxNone,
    FileBoxOpen,
    FileBoxOpenToolTip,
    FileBoxSave,
    FileBoxSaveToolTip,
    /// %1 the file's name, while the fields have been edited since it was opened or saved.
    FileBoxEdited,
    /// %1 the record's file.
    ReportSaved,
    /// The record's head: the tool, the device, the commissioning section.
    ReportTool,
    ReportDevice,
    ReportNode,
    /// The record's state: every signature right, or %1 those that are not.
    ReportAllRight,
    ReportNotValid,
    /// 13FEh: %1 its value as the file gives it.
    ReportConfigurationValid,
    ReportValidMeaning,
    /// The two sign-off blocks and their lines, one per line.
    ReportPreparedBy,
    ReportCheckedBy,
    ReportSignOffLines,
    /// Every page's foot: %1 this page, %2 the pages.
    ReportPage,
};

/// The text in the language: 0 German, every other value English.
std::u16string_view FileTextIn(FileText text, int language);
