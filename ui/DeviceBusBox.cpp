/*
 * Offers the choice of CAN plugin, interface and bit rate, and passes clicks on its two buttons on
 * as signals. The constructor sets only a title; the first showEvent, Choice or ShowChoice runs
 * Build, and a non-null plugin_ marks that it has run. Build lists the plugins, then selects the
 * stored bus, then fills in the texts. ShowTexts can run before Build or again after it.
 */
#include "DeviceBusBox.h"

#include "PageSwitchKey.h"
#include "WindowTexts.h"
#include "common/Exception.h"
#include "platform/CanBusAccess.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <array>

namespace {

/// In the free room below the configuration file's box, left of the maker's text.
constexpr QRect kPlace{24, 248, 280, 82};
/// The bit rates offered beside "as set", in bit/s.
constexpr std::array<int, 4> kBitRates{125000, 250000, 500000, 1000000};

} // namespace

DeviceBusBox::DeviceBusBox(QWidget* parent, std::filesystem::path settingsPath)
    : QGroupBox(parent), settingsPath_(std::move(settingsPath)) {
    setObjectName("DeviceBusBox");
    setGeometry(kPlace);
    ShowTexts();
}

void DeviceBusBox::Build() {
    // plugin_ is set first below, so the Build call inside ShowChoice, which Build itself makes,
    // returns here instead of recursing.
    if (plugin_ != nullptr) {
        return;
    }
    plugin_ = new QComboBox(this);
    interface_ = new QLineEdit(this);
    bitRate_ = new QComboBox(this);
    read_ = new QPushButton(this);
    write_ = new QPushButton(this);
    plugin_->setObjectName("BusPlugin");
    interface_->setObjectName("BusInterface");
    bitRate_->setObjectName("BusBitRate");
    read_->setObjectName("BusReadButton");
    write_->setObjectName("BusWriteButton");
    plugin_->setGeometry(12, 20, 80, 22);
    interface_->setGeometry(96, 20, 56, 22);
    bitRate_->setGeometry(156, 20, 112, 22);
    read_->setGeometry(12, 48, 120, 26);
    write_->setGeometry(148, 48, 120, 26);
    interface_->setMaxLength(64);
    // The "as set" entry has to stay at index 0: ShowTexts labels it by that index, and ShowChoice
    // falls back to it. The texts are empty until ShowTexts runs at the end.
    bitRate_->addItem(QString(), kBitRateAsSet);
    for (const int rate : kBitRates) {
        bitRate_->addItem(QString(), rate);
    }
    for (QWidget* input : std::initializer_list<QWidget*>{plugin_, interface_, bitRate_}) {
        input->installEventFilter(this);
    }
    connect(read_, &QPushButton::clicked, this, &DeviceBusBox::readRequested);
    connect(write_, &QPushButton::clicked, this, &DeviceBusBox::writeRequested);
    // Qt leaves a child hidden when it is created after its parent became visible, as happens when
    // showEvent calls Build.
    for (QWidget* control :
         std::initializer_list<QWidget*>{plugin_, interface_, bitRate_, read_, write_}) {
        control->show();
    }
    ListPlugins();
    ShowChoice(ReadBusSettings(settingsPath_));
    ShowTexts();
}

BusSettings DeviceBusBox::Choice() {
    Build();
    return {plugin_->currentText().toStdString(), interface_->text().toStdString(),
            bitRate_->currentData().toInt()};
}

void DeviceBusBox::ShowChoice(const BusSettings& bus) {
    Build();
    const QString plugin = QString::fromStdString(bus.plugin);
    // A plugin the platform does not list is added, so the stored choice stays selectable and
    // Choice gives it back.
    if (plugin_->findText(plugin) < 0) {
        plugin_->addItem(plugin);
    }
    plugin_->setCurrentText(plugin);
    interface_->setText(QString::fromStdString(bus.interface));
    const int rate = bitRate_->findData(bus.bitRate);
    // A rate that is not offered selects "as set": 300000 gives findData -1, so index 0, and
    // Choice then returns kBitRateAsSet.
    bitRate_->setCurrentIndex(rate < 0 ? 0 : rate);
}

void DeviceBusBox::ShowTexts() {
    setTitle(WindowText(Message::BusBoxTitle));
    if (plugin_ == nullptr) {
        return;
    }
    plugin_->setToolTip(WindowText(Message::BusPluginToolTip));
    interface_->setToolTip(WindowText(Message::BusInterfaceToolTip));
    bitRate_->setToolTip(WindowText(Message::BusBitRateToolTip));
    bitRate_->setItemText(0, WindowText(Message::BusBitRateAsSet));
    // The label is derived from the item's data, so 125000 bit/s is shown as 125.
    for (int i = 1; i < bitRate_->count(); ++i) {
        bitRate_->setItemText(
            i, WindowText(Message::BusBitRate).arg(bitRate_->itemData(i).toInt() / 1000));
    }
    read_->setText(WindowText(Message::BusRead));
    read_->setToolTip(WindowText(Message::BusReadToolTip));
    write_->setText(WindowText(Message::BusWrite));
    write_->setToolTip(WindowText(Message::BusWriteToolTip));
}

bool DeviceBusBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const bool pageSwitch = IsPageSwitchKey(*static_cast<QKeyEvent*>(event));
        // Climbs from the box's parent to the nearest enclosing tab widget and hands it the key;
        // returning true keeps the key from the input. Without a tab widget above, the event takes
        // its normal course.
        for (QWidget* above = parentWidget(); pageSwitch && above != nullptr;
             above = above->parentWidget()) {
            if (auto* pages = qobject_cast<QTabWidget*>(above)) {
                QCoreApplication::sendEvent(pages, event);
                return true;
            }
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void DeviceBusBox::showEvent(QShowEvent* event) {
    QGroupBox::showEvent(event);
    Build();
}

void DeviceBusBox::ListPlugins() {
    const QString chosen = plugin_->currentText();
    try {
        for (const std::string& plugin : CanBusPlugins(WindowLanguage())) {
            if (plugin_->findText(QString::fromStdString(plugin)) < 0) {
                plugin_->addItem(QString::fromStdString(plugin));
            }
        }
    } catch (const Exception&) {
        // Without the module the list keeps the plugin chosen; reading the device says why not.
    }
    plugin_->setCurrentText(chosen);
}
