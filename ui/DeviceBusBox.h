#pragma once

#include "settings/BusSettings.h"

#include <QGroupBox>
#include <filesystem>

// The group box on the Options / Info tab for the device on the CAN bus: the plugin, interface and
// bit rate, and buttons that read the device back beside the open file and write the file's plan
// into it; TForm1 owns one and connects it to its DcfWindowDevice.

class QComboBox;
class QLineEdit;
class QPushButton;

class DeviceBusBox : public QGroupBox {
    Q_OBJECT

public:
    /// The bus last used is read from the settings file when the box is first shown.
    DeviceBusBox(QWidget* parent, std::filesystem::path settingsPath);

    /// The bus as the controls choose it; its interface may be one the settings do not accept.
    BusSettings Choice() const;
    void ShowChoice(const BusSettings& bus);
    /// The texts in the window's language.
    void ShowTexts();

signals:
    void readRequested();
    void writeRequested();

protected:
    /// Ctrl+Tab and Ctrl+Shift+Tab turn the window's pages from the lists and the interface too,
    /// which would take them as input.
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Lists the platform's plugins and shows the bus last used once the box is first shown:
    /// looking for them costs a start that never shows the tab.
    void showEvent(QShowEvent* event) override;

private:
    void ListPlugins();

    QComboBox* plugin_;
    QLineEdit* interface_;
    QComboBox* bitRate_;
    QPushButton* read_;
    QPushButton* write_;
    std::filesystem::path settingsPath_;
    bool shownBefore_ = false;
};
