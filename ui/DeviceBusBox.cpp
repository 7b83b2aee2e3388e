#include "DeviceBusBox.h"

#include "PageSwitchKey.h"
#include "WindowTexts.h"

#include <QCanBus>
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
    : QGroupBox(parent), plugin_(new QComboBox(this)), interface_(new QLineEdit(this)),
      bitRate_(new QComboBox(this)), read_(new QPushButton(this)), write_(new QPushButton(this)),
      settingsPath_(std::move(settingsPath)) {
    setObjectName("DeviceBusBox");
    plugin_->setObjectName("BusPlugin");
    interface_->setObjectName("BusInterface");
    bitRate_->setObjectName("BusBitRate");
    read_->setObjectName("BusReadButton");
    write_->setObjectName("BusWriteButton");
    setGeometry(kPlace);
    plugin_->setGeometry(12, 20, 80, 22);
    interface_->setGeometry(96, 20, 56, 22);
    bitRate_->setGeometry(156, 20, 112, 22);
    read_->setGeometry(12, 48, 120, 26);
    write_->setGeometry(148, 48, 120, 26);
    interface_->setMaxLength(64);
    bitRate_->addItem(QString(), kBitRateAsSet);
    for (const int rate : kBitRates) {
        bitRate_->addItem(QString(), rate);
    }
    for (QWidget* input : std::initializer_list<QWidget*>{plugin_, interface_, bitRate_}) {
        input->installEventFilter(this);
    }
    connect(read_, &QPushButton::clicked, this, &DeviceBusBox::readRequested);
    connect(write_, &QPushButton::clicked, this, &DeviceBusBox::writeRequested);
    ShowChoice(BusSettings{});
    ShowTexts();
}

BusSettings DeviceBusBox::Choice() const {
    return {plugin_->currentText().toStdString(), interface_->text().toStdString(),
            bitRate_->currentData().toInt()};
}

void DeviceBusBox::ShowChoice(const BusSettings& bus) {
    const QString plugin = QString::fromStdString(bus.plugin);
    if (plugin_->findText(plugin) < 0) {
        plugin_->addItem(plugin);
    }
    plugin_->setCurrentText(plugin);
    interface_->setText(QString::fromStdString(bus.interface));
    const int rate = bitRate_->findData(bus.bitRate);
    bitRate_->setCurrentIndex(rate < 0 ? 0 : rate);
}

void DeviceBusBox::ShowTexts() {
    setTitle(WindowText(Message::BusBoxTitle));
    plugin_->setToolTip(WindowText(Message::BusPluginToolTip));
    interface_->setToolTip(WindowText(Message::BusInterfaceToolTip));
    bitRate_->setToolTip(WindowText(Message::BusBitRateToolTip));
    bitRate_->setItemText(0, WindowText(Message::BusBitRateAsSet));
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
    if (!shownBefore_) {
        shownBefore_ = true;
        ListPlugins();
        ShowChoice(ReadBusSettings(settingsPath_));
    }
}

void DeviceBusBox::ListPlugins() {
    const QString chosen = plugin_->currentText();
    for (const QString& plugin : QCanBus::instance()->plugins()) {
        if (plugin_->findText(plugin) < 0) {
            plugin_->addItem(plugin);
        }
    }
    plugin_->setCurrentText(chosen);
}
