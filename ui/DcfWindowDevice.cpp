/*
 * Reads back the device that the open configuration file names and, once the user agrees, writes
 * the file's plan into it. Each run builds a DeviceSession, which reads the file from disk, works
 * out profile, node and plan, and owns the bus until the run ends. Write goes step by step: read
 * and compare the identity, ask, write, then offer to store and to restart, with a new read-back
 * after each step that touches the device. Read-backs are noted in the window's file object for
 * its record before they are shown. Failures leave as exceptions, while guard objects restore the
 * cursor and the busy flag.
 */
#include "DcfWindowDevice.h"

#include "ConfigurationWindow.h"
#include "DcfFileReading.h"
#include "DcfWindowFile.h"
#include "WindowTexts.h"
#include "commissioning/DeviceReport.h"
#include "common/Exception.h"
#include "platform/CanBusAccess.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <memory>

namespace {

QStringList Lines(const std::vector<std::string>& lines) {
    QStringList shown;
    for (const std::string& line : lines) {
        shown << QString::fromStdString(line);
    }
    return shown;
}

/// The wait cursor while the bus is busy; the window takes no input then.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore; the
    // destructor does it even when a bus call raises, and copying is barred because a copy would
    // restore twice. Keep these objects in scopes that end before a dialog opens, or the user
    // would answer under a wait cursor.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

/// The lines in a dialog of their own, to read and copy.
void ShowLines(QWidget* parent, const QString& title, const QStringList& lines) {
    QDialog dialog(parent);
    dialog.setObjectName("DeviceLinesDialog");
    dialog.setWindowTitle(title);
    auto* text = new QPlainTextEdit(lines.join('\n'), &dialog);
    text->setReadOnly(true);
    // One reported line stays one line on screen, with a scroll bar for the long ones.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog.resize(680, 440);
    // Returns only once the user has closed the dialog, so the next question of a write waits
    // until the lines have been read.
    dialog.exec();
}

bool Asked(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Question, WindowText(Message::BusBoxTitle), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // With No as the default, a stray Enter starts no write, store or restart. Only an explicit
    // Yes counts as consent.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

/// The open file, its plan and the node it names, on the bus.
class DeviceSession {
public:
    // Members are initialised in the order of their declaration, and each step uses earlier ones:
    // the document gives profile and node, these give the plan, and the opened bus gives the
    // access. A file without a usable node therefore fails in NodeOf before the bus is opened.
    // NodeId::Of can be dereferenced here because NodeOf has already tested the same number. A bit
    // rate equal to kBitRateAsSet is passed on as no rate at all.
    DeviceSession(const std::filesystem::path& file, const BusSettings& bus)
        : read_(ReadConfigurationFile(file, EveryProfileInterest())),
          profile_(*FittingProfile(read_.document).profile), node_(NodeOf(read_.document)),
          plan_(PlanFile(read_.document, profile_, node_, WindowLanguage())),
          address_{bus.plugin, bus.interface},
          bus_(OpenCanBus(address_,
                          bus.bitRate == kBitRateAsSet ? std::nullopt : std::optional(bus.bitRate),
                          WindowLanguage())),
          access_(*bus_, *NodeId::Of(node_)) {}

    int Node() const { return node_; }
    const DcfFilePlan& Plan() const { return plan_; }
    NodeAccess& Access() { return access_; }

    /// Reads the device back; raises Exception where the node does not answer.
    DeviceReadBack Read() {
        const BusyCursor busy;
        DeviceReadBack readBack =
            ReadDevice(access_, read_.document, plan_.checks, profile_, WindowLanguage());
        // Silence becomes an exception here, so callers only ever hold a read-back from a node
        // that answered.
        if (!readBack.NodeAnswered()) {
            throw Exception(Say(Message::NodeSilent, WindowLanguage(),
                                {std::to_string(node_), address_.Text()}));
        }
        return readBack;
    }

    RecordedReadBack Recorded(const DeviceReadBack& readBack) const {
        // The time is that of this call, not of the reading, so call this straight after Read.
        const QString when = TimeWithZone(QDateTime::currentDateTime());
        return {QString::fromStdString(
                    Say(Message::ReadBackTitle, WindowLanguage(),
                        {std::to_string(node_), address_.Text(), when.toStdString()})),
                Lines(ReadBackLines(readBack, WindowLanguage()))};
    }

private:
    // Static because it runs while the session is still being built and must not touch members
    // that are not set yet.
    static int NodeOf(const DcfDocument& document) {
        const std::optional<int> node = DcfNodeId(document, std::nullopt);
        if (!node || !NodeId::Of(*node)) {
            throw Exception(Say(Message::BusNoNode, WindowLanguage(),
                                {WhyNoNodeId(document, WindowLanguage())}));
        }
        return *node;
    }

    // Do not reorder: this is the order of initialisation, and destruction runs backwards, so the
    // access goes before the bus it was built on.
    ReadConfiguration read_;
    const DcfProfile& profile_;
    int node_;
    DcfFilePlan plan_;
    CanBusAddress address_;
    std::unique_ptr<CanBus> bus_;
    NodeAccess access_;
};

} // namespace

// The window and the file object are held by reference and must outlive this one.
DcfWindowDevice::DcfWindowDevice(QObject* parent, ConfigurationWindow& window, DcfWindowFile& file,
                                 std::filesystem::path settingsPath)
    : QObject(parent), window_(window), file_(file), settingsPath_(std::move(settingsPath)) {}

/// Busy() while it lives.
class DcfWindowDevice::BusyWhile {
public:
    // Clears the flag on every way out, exceptions included. It does not count, so two of them
    // must not be nested on the same flag.
    explicit BusyWhile(bool& busy) : busy_(busy) { busy_ = true; }
    ~BusyWhile() { busy_ = false; }
    BusyWhile(const BusyWhile&) = delete;
    BusyWhile& operator=(const BusyWhile&) = delete;

private:
    bool& busy_;
};

void DcfWindowDevice::Read(const BusSettings& bus) {
    const BusyWhile busy(busy_);
    Prepare(bus);
    DeviceSession session(file_.Path(), bus);
    const RecordedReadBack recorded = session.Recorded(session.Read());
    file_.NoteReadBack(recorded);
    ShowLines(&window_.DialogParent(), recorded.title, recorded.lines);
}

void DcfWindowDevice::Write(const BusSettings& bus) {
    const BusyWhile busy(busy_);
    Prepare(bus);
    // The session plans from the file on disk, so edits that stand only in the fields would
    // silently be missing from the device.
    if (file_.HasUnsavedEdits()) {
        throw Exception(WindowText(Message::BusUnsavedEdits).toStdString());
    }
    DeviceSession session(file_.Path(), bus);
    const Language language = WindowLanguage();
    const DeviceReadBack before = session.Read();
    // The identity is compared before the plan is looked at and before the user is asked, so a
    // device that does not match ends the run with nothing written.
    if (const std::string refusal = IdentityRefusal(before, language); !refusal.empty()) {
        throw Exception(Say(Message::WriteRefusedIdentity, language,
                            {std::to_string(session.Node()), refusal}));
    }
    const std::vector<PlannedWrite>& plan = session.Plan().writes;
    if (plan.empty()) {
        throw Exception(session.Plan().refusal);
    }
    QWidget* parent = &window_.DialogParent();
    if (!Asked(
            parent,
            Lines(ConfirmationLines(session.Node(), before, plan.size(), language)).join('\n'))) {
        return;
    }
    DeviceWriteResult result;
    {
        const BusyCursor busy;
        // A refusal comes back in the result, so the read-back below still takes place and shows
        // what the device holds after a write that broke off.
        result = WritePlan(session.Access(), plan);
    }
    RecordedReadBack after = session.Recorded(session.Read());
    file_.NoteReadBack(after);
    ShowLines(parent, after.title,
              QStringList{QString::fromStdString(WriteResultText(result, plan, language)),
                          WindowText(Message::DeviceHoldsNow)} +
                  after.lines);
    // After a refused write neither storing nor restarting is offered, so this run does not store
    // a configuration that was written only in part.
    if (result.refusal) {
        return;
    }
    if (Asked(parent, WindowText(Message::AskStore))) {
        std::optional<SdoFailure> refused;
        {
            const BusyCursor busy;
            refused = StoreConfiguration(session.Access());
        }
        // Read again whether or not the store was accepted; the outcome then stands above what the
        // device really holds.
        RecordedReadBack stored = session.Recorded(session.Read());
        stored.lines.prepend(QString::fromStdString(
            refused ? Say(Message::StoreRefused, language, {SdoFailureText(*refused, language)})
                    : Say(Message::StoreDone, language)));
        file_.NoteReadBack(stored);
        ShowLines(parent, stored.title, stored.lines);
    }
    // Offered even when storing was declined or refused.
    if (Asked(parent, WindowText(Message::AskReset).arg(session.Node()))) {
        bool started = false;
        {
            const BusyCursor busy;
            started = ResetNode(session.Access());
        }
        // Where the node stays silent after the reset, this raises and the read-back noted before
        // remains the last one.
        RecordedReadBack restarted = session.Recorded(session.Read());
        restarted.lines.prepend(WindowText(started ? Message::ResetDone : Message::ResetSilent));
        file_.NoteReadBack(restarted);
        ShowLines(parent, restarted.title, restarted.lines);
    }
}

// Both tests come before the settings are written, so an interface name that is not accepted is
// never kept.
void DcfWindowDevice::Prepare(const BusSettings& bus) {
    if (file_.Path().empty()) {
        throw Exception(WindowText(Message::NoFileOpen).toStdString());
    }
    if (!IsBusInterfaceName(bus.interface)) {
        throw Exception(WindowText(Message::BusInterfaceNotAccepted)
                            .arg(QString::fromStdString(bus.interface))
                            .toStdString());
    }
    // The bus is kept for the next time, as the user chose it, even where it fails now.
    WriteBusSettings(settingsPath_, bus);
}
