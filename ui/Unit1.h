#pragma once

#include <QWidget>
#include <filesystem>

class DcfWindowFile;
class PrinterSetupDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTabWidget;
class QTextEdit;

/// What becomes of a window after its close handler: the handler may refuse the close (None).
enum class TCloseAction { None, Hide, Free, Minimize };

/// The main window: five tabs of parameter fields, the result boxes and the print button.
/// Controls are children owned by the window and reached by their names.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    /// Builds every control of the window description, then runs FormCreate. The window keeps its
    /// position and language in the settings file at settingsPath.
    explicit TForm1(QWidget* Owner, std::filesystem::path settingsPath);

    const std::filesystem::path SettingsPath;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet5 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QTextEdit* Memo1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label18 = nullptr;
    QLineEdit* Edit13 = nullptr;
    QLineEdit* Edit14 = nullptr;
    QLabel* Label25 = nullptr;
    QLabel* Label26 = nullptr;
    QLineEdit* Edit21 = nullptr;
    QLineEdit* Edit22 = nullptr;
    QLineEdit* Edit23 = nullptr;
    QLineEdit* Edit24 = nullptr;
    QLabel* Label27 = nullptr;
    QLabel* Label28 = nullptr;
    QLabel* Label29 = nullptr;
    QLabel* Label30 = nullptr;
    QLabel* Label31 = nullptr;
    QPushButton* Button1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label33 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label32 = nullptr;
    QLabel* Label34 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label20 = nullptr;
    QLineEdit* Edit17 = nullptr;
    QLabel* Label35 = nullptr;
    QLabel* Label36 = nullptr;
    QLabel* Label37 = nullptr;
    QLineEdit* Edit20 = nullptr;
    QLabel* Label21 = nullptr;
    QLineEdit* Edit18 = nullptr;
    QLineEdit* Edit19 = nullptr;
    QLineEdit* Edit25 = nullptr;
    QLineEdit* Edit26 = nullptr;
    QLabel* Label22 = nullptr;
    QLabel* Label38 = nullptr;
    QLabel* Label39 = nullptr;
    QLabel* Label40 = nullptr;
    QLabel* Label41 = nullptr;
    QLabel* Label42 = nullptr;
    QLabel* Label43 = nullptr;
    QLabel* Label44 = nullptr;
    QLineEdit* Edit27 = nullptr;
    QLineEdit* Edit28 = nullptr;
    QLineEdit* Edit29 = nullptr;
    QLabel* Label45 = nullptr;
    QLineEdit* Edit30 = nullptr;
    QLabel* Label46 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    PrinterSetupDialog* PrinterSetupDialog1 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;

    /// The device configuration file opened with Ctrl+O, by dropping it on the window or from the
    /// command line; Ctrl+S writes the fields back into it.
    DcfWindowFile* ConfigurationFile = nullptr;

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
    /// Selects a tab from the program: the page shows, no change handler runs.
    void SelectTab(int index);
    /// Prints one page: the client area at the top-left of the printable area, at 96 pixels per
    /// inch on the printer's resolution. Raises EPrinter when the job cannot start.
    void Print(QPrinter& printer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setupWindow();
    void createControls();
    void bindControls();
    void setTabOrders();
    void bindEvents();
    void showResultArea(bool visible);
    /// Top-left of the outer frame as it stands when the window is not minimised.
    QPoint restoredFramePosition() const;

    /// A close request has failed to write the settings file before.
    bool closeFailedBefore_ = false;
};

/// The one main window; set as soon as its construction begins.
extern TForm1* Form1;
