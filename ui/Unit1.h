#pragma once

#include <QWidget>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>

// The main window, TForm1: its controls, event handlers and printing. Unit1.cpp holds the events,
// Unit1Controls.cpp the building of the controls, Form1Lifecycle.cpp the start and the close.

class DcfFileBox;
class DcfWindowDevice;
class DcfWindowFile;
class DeviceBusBox;
class Form1Controls;
class PrinterSetupDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;

/// What becomes of a window after its close handler: the handler may refuse the close (None).
enum class TCloseAction { None, Hide, Free, Minimize };

/// The main window: five tabs of parameter fields, the result boxes and the print button.
/// Controls are children owned by the window and reached by their names.
/// Names: what other code reaches is PascalCase, as the window's controls and handlers have always
/// been named; private helpers are camelCase and private data ends in an underscore.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    /// Builds every control of the window description, then runs FormCreate. The window keeps its
    /// position and language in the settings file at settingsPath.
    explicit TForm1(QWidget* Owner, std::filesystem::path settingsPath);
    ~TForm1() override;

    const std::filesystem::path SettingsPath;

#define KVX_CONTROL(Type, Name) Type* Name = nullptr;
#include "Form1ControlList.def"
#undef KVX_CONTROL

    /// The device configuration file opened with Ctrl+O, by dropping it on the window or from the
    /// command line; Ctrl+S writes the fields back into it.
    DcfWindowFile* ConfigurationFile = nullptr;
    /// Which configuration file is open, with buttons to open one and save into it.
    DcfFileBox* ConfigurationFileBox = nullptr;
    /// The device the open file describes, read back and written over the CAN bus.
    DcfWindowDevice* ConfiguredDevice = nullptr;
    /// The CAN bus to reach it, with buttons to read it back and write it.
    DeviceBusBox* DeviceBus = nullptr;

    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void ComboBox1Change(QObject* Sender);
    void Button1Click(QObject* Sender);
    void PageControl1Change(QObject* Sender);
    void EditExit(QObject* Sender);
    void BitBtn1Click(QObject* Sender);

    /// Draws the result labels grey while they belong to the fields as they were before the
    /// user's last edit; every calculation draws them navy again.
    void ShowResultStale(bool stale);
    /// The texts the language table does not hold, in the window's language: the buttons'
    /// tooltips, naming their shortcuts, and the configuration file box.
    void ShowOwnTexts();
    /// Selects a tab from the program: the page shows, no change handler runs.
    void SelectTab(int index);
    /// Prints the window on the printer PrinterSetupDialog1 chose, one page per copy: the client
    /// area at the top-left of the printable area, at 96 pixels per inch on the printer's
    /// resolution. Raises EPrinter when the job cannot start.
    void Print();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setupWindow();
    /// The window's controls by their names.
    using ControlsByName = std::map<std::string_view, QObject*>;
    ControlsByName createControls();
    void bindControls(const ControlsByName& controls);
    void setTabOrders();
    void bindEvents();
    void createFileBox();
    void createBusBox();
    void showResultArea(bool visible);
    /// Top-left of the outer frame as it stands when the window is not minimised.
    QPoint restoredFramePosition() const;

    /// A close request has failed to write the settings file before.
    bool closeFailedBefore_ = false;
    /// The controls as the configuration file workflow reaches them.
    std::unique_ptr<Form1Controls> fileWindow_;
};

/// The one main window; set as soon as its construction begins.
extern TForm1* Form1;
