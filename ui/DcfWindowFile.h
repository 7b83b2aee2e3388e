#pragma once

#include "RecordSections.h"
#include "dcf/DcfCheck.h"
#include "dcf/DcfDocument.h"
#include "dcf/DcfProfile.h"
#include "signature/FieldRule.h"

#include <QObject>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The window's workflow on a configuration file: open, check, save, sign and record it; TForm1 owns
// one.

class ConfigurationWindow;
class QWidget;

/// The device configuration file the window has opened: its values go into the fields of all four
/// tabs, and the fields with their signatures go back into it.
class DcfWindowFile : public QObject {
    Q_OBJECT

public:
    /// parent owns the object; window is what the workflow reaches of the window it serves.
    DcfWindowFile(QObject* parent, ConfigurationWindow& window);

    /// Asks for a file and opens it; nothing happens when the user cancels, here or when asked
    /// about unsaved edits.
    void OpenChosen();
    /// Opens the file in place of the open one, once unsaved edits are saved or given up.
    void OpenInstead(const std::filesystem::path& path);
    /// Opens the one file in place of the open one, or shows the network that several files or a
    /// folder are, as files chosen, dropped or named when the program starts.
    void OpenOperands(std::span<const std::filesystem::path> operands);
    /// Shows the file's parameters in the fields, calculates the active tab as any event does and
    /// lists the four signatures: stored, computed and their verdict. Raises Exception when the
    /// file cannot be read.
    void Open(const std::filesystem::path& path);
    /// Writes the parameters of every tab the file configures, as the fields hold them after
    /// their rules, and their signatures into the opened file, once the user has confirmed the
    /// list of changes. Raises Exception when no file is open, an entry is missing or the file
    /// cannot be written; the file is then as it was. True when the file holds the fields now.
    bool Save();

    /// Writes the commissioning record of the open file (as opened or last saved) as a PDF; it
    /// names the concise DCF last saved of the file's plan. Raises Exception when no file is open
    /// or the PDF cannot be written.
    void SaveReport(const std::filesystem::path& pdf);

    /// Writes the open file's write plan as a concise DCF, for a master to download. Raises
    /// Exception when no file is open, the file has no plan (why) or the file cannot be written.
    void SaveConcise(const std::filesystem::path& concise);

    /// Whether the fields, after their rules, give the open file other parameters than it holds.
    bool HasUnsavedEdits() const;
    /// Where the fields hold unsaved edits, asks whether to save them into the file first (Save,
    /// Discard, Cancel). False when the user cancels or the save does not happen: whatever was to
    /// replace the file or close the window must not.
    bool MayLeave();

    const std::filesystem::path& Path() const { return path_; }

    /// The device was read back beside the open file: its record says what the device held, until
    /// another file is opened.
    void NoteReadBack(RecordedReadBack readBack) { readBack_ = std::move(readBack); }

signals:
    /// A file is open now, or was saved: Path() names it, and the fields hold what it holds.
    void fileShown();

private:
    /// Shows the file's values of one tab in its fields, marking the fields whose value the device
    /// does not accept and the tab where the file does not configure it.
    void ShowFileValues(const std::filesystem::path& path, const DcfDocument& document,
                        const DcfSignatureCheck& check);
    /// Another device's file: the sensor's tabs configure none of it, and are dimmed saying so.
    void ShowOtherDevice(const std::filesystem::path& path);
    /// The results of a check, with signing, a report and a concise DCF at hand.
    void ShowResults(const std::vector<DcfSignatureCheck>& checks);
    /// Asks where the concise DCF goes (NAME.bin beside the file suggested), saves it there and
    /// says where; nothing when the user cancels.
    void SaveConciseChosen(QWidget& parent);
    /// Whether the open file is the sensor's, whose parameters the fields show.
    bool OfTheSensor() const;
    /// The open file's signatures, checked by its profile.
    std::vector<DcfSignatureCheck> Checks() const;

    ConfigurationWindow& window_;
    std::filesystem::path path_;
    /// The file's text as opened or last saved, against which edits count.
    std::optional<DcfDocument> opened_;
    /// The profile the open file shows evidence of.
    const DcfProfile* profile_ = &SensorProfile();
    /// The fields whose value in the file the device does not accept: they show the default, which
    /// is no edit of the user's until the user edits the field.
    std::vector<const FieldRule*> replaced_;
    /// The concise DCF last saved of the open file as it stands, which its record names.
    std::optional<RecordedFile> concise_;
    /// The device last read back beside the open file, which its record shows.
    std::optional<RecordedReadBack> readBack_;
};
