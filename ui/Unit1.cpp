#include "Unit1.h"

#include "DcfFileBox.h"
#include "DcfNetworkView.h"
#include "DcfWindowDevice.h"
#include "DcfWindowFile.h"
#include "DeviceBusBox.h"
#include "Form1Controls.h"
#include "Form1Description.h"
#include "PageSwitchKey.h"
#include "QtText.h"
#include "WindowTexts.h"
#include "dcf/DcfFile.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/LanguageTable.h"
#include "platform/ErrorReport.h"
#include "platform/PrinterSetupDialog.h"
#include "platform/ToolkitLanguage.h"
#include "signature/CalculateCrc.h"
#include "signature/SignatureLayouts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QUrl>
#include <optional>

TForm1* Form1 = nullptr;

namespace {

/// clNavy: the colour of the window's texts.
constexpr QColor kNavy(0, 0, 128);
/// clGray: a result drawn in it was computed from the fields as they were before the last edit.
constexpr QColor kStaleResult(128, 128, 128);

/// Makes a font the application's font while it lives and puts the old one back after. The
/// widgets' own fonts do not change: QGuiApplication's, unlike QApplication's, tells no widget.
class ApplicationFontWhile {
public:
    explicit ApplicationFontWhile(const QFont& font) : saved_(QGuiApplication::font()) {
        QGuiApplication::setFont(font);
    }
    ~ApplicationFontWhile() { QGuiApplication::setFont(saved_); }
    ApplicationFontWhile(const ApplicationFontWhile&) = delete;
    ApplicationFontWhile& operator=(const ApplicationFontWhile&) = delete;

private:
    const QFont saved_;
};

} // namespace

TForm1::TForm1(QWidget* Owner, std::filesystem::path settingsPath)
    : QWidget(Owner), SettingsPath(std::move(settingsPath)) {
    Form1 = this;
    fileWindow_ = std::make_unique<Form1Controls>(*this);
    ConfigurationFile = new DcfWindowFile(this, *fileWindow_);
    setupWindow();
    ControlsByName controls;
    {
        // A new line edit or text edit lays out its text in the application's font before it takes
        // the window's. Made with the window's font as the application's, they load no font that
        // the window never shows.
        const ApplicationFontWhile windowFont(font());
        controls = createControls();
    }
    bindControls(controls);
    setTabOrders();
    createFileBox();
    bindEvents();
    {
        // After the fields' events: its interface is no field of the calculation, nor of the file.
        const ApplicationFontWhile windowFont(font());
        createBusBox();
    }
    ReportingExceptions([this] { FormCreate(this); });
}

TForm1::~TForm1() = default;

void TForm1::setupWindow() {
    setObjectName("Form1");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    setWindowTitle(ToQString(kWindowCaption));
    setWindowIcon(QIcon(QPixmap(":/pictures/icon.png", "PNG")));
    setAcceptDrops(true);

    QFont windowFont("Arial");
    windowFont.setPixelSize(11);
    windowFont.setBold(true);
    setFont(windowFont);
    QPalette texts = palette();
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        texts.setColor(role, kNavy);
    }
    setPalette(texts);
}

void TForm1::bindEvents() {
    connect(Button1, &QPushButton::clicked, this,
            [this] { ReportingExceptions([this] { Button1Click(Button1); }); });
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { ReportingExceptions([this] { BitBtn1Click(BitBtn1); }); });
    // currentChanged also fires when the program selects a tab; SelectTab blocks it then.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { ReportingExceptions([this] { PageControl1Change(PageControl1); }); });
    // activated is the user's choice only; the program's own changes of the list raise nothing.
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { ReportingExceptions([this] { ComboBox1Change(ComboBox1); }); });
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        if (!edit->isReadOnly()) {
            edit->installEventFilter(this);
            // textEdited is the user's typing only; texts the program sets change nothing here.
            connect(edit, &QLineEdit::textEdited, this, [this] { ShowResultStale(true); });
        }
    }
    for (QWidget* control : std::initializer_list<QWidget*>{ComboBox1, Button1, BitBtn1}) {
        control->installEventFilter(this);
    }
    auto* open = new QShortcut(QKeySequence::Open, this);
    connect(open, &QShortcut::activated, this,
            [this] { ReportingExceptions([this] { ConfigurationFile->OpenChosen(); }); });
    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this,
            [this] { ReportingExceptions([this] { ConfigurationFile->Save(); }); });
    auto* print = new QShortcut(QKeySequence::Print, this);
    connect(print, &QShortcut::activated, this, [this] {
        // As if the button were pressed: the field being left is calculated first.
        BitBtn1->setFocus(Qt::ShortcutFocusReason);
        ReportingExceptions([this] { BitBtn1Click(BitBtn1); });
    });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    const bool button = watched == Button1 || watched == BitBtn1;
    if ((watched == ComboBox1 || button) && event->type() == QEvent::KeyPress &&
        IsPageSwitchKey(*static_cast<QKeyEvent*>(event))) {
        // The language list would take the key as the start of a search among its items, and a
        // button lets it go by.
        QCoreApplication::sendEvent(PageControl1, event);
        return true;
    }
    if (event->type() == QEvent::FocusOut && !button) {
        // Only a move to another control of this window leaves the field; another application
        // or a popup taking the focus does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            ReportingExceptions([this, watched] { EditExit(watched); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A device half written is worse than a window that closes a moment later.
    if (ConfiguredDevice->Busy()) {
        event->ignore();
        return;
    }
    // Unsaved edits of an open configuration file are saved or given up first; a cancel keeps the
    // window, and the settings are not written either.
    bool mayLeave = false;
    ReportingExceptions([this, &mayLeave] { mayLeave = ConfigurationFile->MayLeave(); });
    if (!mayLeave) {
        event->ignore();
        return;
    }
    TCloseAction action = TCloseAction::Hide;
    const bool closed = ReportingExceptions([this, &action] { FormClose(this, action); });
    // The first failure keeps the window, so that the user can mend the cause and close again.
    // Another user of the shared settings folder can make every write fail for good, though, and
    // a window that can only be killed is worse than settings not saved.
    const bool givenUp = !closed && closeFailedBefore_;
    closeFailedBefore_ = closeFailedBefore_ || !closed;
    if ((closed && action != TCloseAction::None) || givenUp) {
        event->accept();
    } else {
        event->ignore();
    }
}

namespace {

/// What a drag brings, where it brings device configuration files only: one file, or several
/// files and folders of a network.
std::vector<std::filesystem::path> DroppedDcfFiles(const QMimeData* data) {
    std::vector<std::filesystem::path> paths;
    if (data == nullptr) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        const std::filesystem::path path = url.toLocalFile().toStdU16String();
        std::error_code error;
        if (!url.isLocalFile() ||
            (!IsDcfFileName(path) && !std::filesystem::is_directory(path, error))) {
            return {};
        }
        paths.push_back(path);
    }
    return paths;
}

} // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedDcfFiles(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    const std::vector<std::filesystem::path> paths = DroppedDcfFiles(event->mimeData());
    if (paths.empty()) {
        return;
    }
    event->acceptProposedAction();
    ReportingExceptions([this, &paths] { ConfigurationFile->OpenOperands(paths); });
}

void TForm1::Button1Click(QObject*) {
    Form1Controls controls(*Form1);
    CalculateCrc(controls);
}

void TForm1::EditExit(QObject*) {
    Form1Controls controls(*Form1);
    CalculateCrc(controls);
}

void TForm1::PageControl1Change(QObject*) {
    Form1Controls controls(*Form1);
    CalculateCrc(controls);
    showResultArea(PageControl1->currentIndex() != kOptionsTab);
}

void TForm1::ShowResultStale(bool stale) {
    for (QLabel* result : {Label32, Label34}) {
        QPalette colours = result->palette();
        colours.setColor(QPalette::WindowText, stale ? kStaleResult : kNavy);
        result->setPalette(colours);
    }
}

void TForm1::showResultArea(bool visible) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{Button1, GroupBox1, GroupBox2, Label32, Label34}) {
        control->setVisible(visible);
    }
}

void TForm1::BitBtn1Click(QObject*) {
    if (PrinterSetupDialog1->Execute(this)) {
        Print();
    }
}

QPoint TForm1::restoredFramePosition() const {
    if (!isMinimized()) {
        return pos();
    }
    const QPoint frameOffset = geometry().topLeft() - pos();
    return normalGeometry().topLeft() - frameOffset;
}

void TForm1::SelectTab(int index) {
    const QSignalBlocker programmatic(PageControl1);
    PageControl1->setCurrentIndex(index);
}

void TForm1::Print() {
    if (!PrinterSetupDialog1->Print(*this)) {
        throw EPrinter("Der Drucker druckt aktuell nicht");
    }
}

void TForm1::ComboBox1Change(QObject*) {
    LanguageIndex = ValidLanguageIndex(Form1->ComboBox1->currentIndex());
    Form1Controls controls(*Form1);
    ApplyLanguage(controls);
    UseToolkitLanguage(WindowLanguage());
    ShowOwnTexts();
}

void TForm1::ShowOwnTexts() {
    Button1->setToolTip(WindowText(Message::CalculateToolTip));
    BitBtn1->setToolTip(WindowText(Message::PrintToolTip));
    ConfigurationFileBox->ShowTexts();
    DeviceBus->ShowTexts();
}

void TForm1::createBusBox() {
    ConfiguredDevice = new DcfWindowDevice(this, *fileWindow_, *ConfigurationFile, SettingsPath);
    DeviceBus = new DeviceBusBox(TabSheet5, SettingsPath);
    connect(DeviceBus, &DeviceBusBox::readRequested, this, [this] {
        ReportingExceptions([this] { ConfiguredDevice->Read(DeviceBus->Choice()); });
    });
    connect(DeviceBus, &DeviceBusBox::writeRequested, this, [this] {
        ReportingExceptions([this] { ConfiguredDevice->Write(DeviceBus->Choice()); });
    });
}

void TForm1::createFileBox() {
    ConfigurationFileBox = new DcfFileBox(TabSheet5);
    connect(ConfigurationFileBox, &DcfFileBox::openRequested, this,
            [this] { ReportingExceptions([this] { ConfigurationFile->OpenChosen(); }); });
    connect(ConfigurationFileBox, &DcfFileBox::saveRequested, this,
            [this] { ReportingExceptions([this] { ConfigurationFile->Save(); }); });
    connect(ConfigurationFile, &DcfWindowFile::fileShown, ConfigurationFileBox,
            [this] { ConfigurationFileBox->ShowFile(ConfigurationFile->Path()); });
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        if (!edit->isReadOnly()) {
            connect(edit, &QLineEdit::textEdited, ConfigurationFileBox, &DcfFileBox::ShowEdited);
        }
    }
}
