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
    /// The box alone: its controls, the platform's plugins and the bus last used (from the settings
    /// file) come when it is first shown or asked, which costs a start that never shows the tab.
    DeviceBusBox(QWidget* parent, std::filesystem::path settingsPath);

    /// The bus as the controls choose it; its interface may be one the settings do not accept.
    BusSettings Choice();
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
    void showEvent(QShowEvent* event) override;

private:
    /// Makes the controls, lists the platform's plugins and shows the bus last used; once.
    void Build();
    void ListPlugins();

    std::filesystem::path settingsPath_;
    QComboBox* plugin_ = nullptr;
    QLineEdit* interface_ = nullptr;
    QComboBox* bitRate_ = nullptr;
    QPushButton* read_ = nullptr;
    QPushButton* write_ = nullptr;
};
