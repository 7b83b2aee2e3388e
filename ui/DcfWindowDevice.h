#pragma once

#include "settings/BusSettings.h"

#include <QObject>
#include <filesystem>

// The window's workflow on the device the open configuration file describes: read back over the
// CAN bus beside the file, and the file's plan written into it once the user has confirmed it,
// then stored and the node restarted where the user asks; TForm1 owns one.

class ConfigurationWindow;
class DcfWindowFile;

class DcfWindowDevice : public QObject {
public:
    /// The bus the user chooses is kept in the settings file at settingsPath once used.
    DcfWindowDevice(QObject* parent, ConfigurationWindow& window, DcfWindowFile& file,
                    std::filesystem::path settingsPath);

    /// Reads the device back and shows it beside the file; its record then says what the device
    /// held. Raises Exception where no file is open, the file names no node, the bus fails or the
    /// node does not answer.
    void Read(const BusSettings& bus);

    /// Reads the device back, names the node, its identity and each change and asks; writes the
    /// plan, shows what the device holds, then offers to store it and to restart the node. Raises
    /// Exception as Read does, and where the fields hold unsaved edits, the device is not the
    /// file's or the file has no plan; nothing is written then.
    void Write(const BusSettings& bus);

    /// A read or write is talking to the device: the window waits for it before it closes.
    bool Busy() const { return busy_; }

private:
    class BusyWhile;

    /// Raises Exception where no file is open or the interface is not one; keeps the bus in the
    /// settings file.
    void Prepare(const BusSettings& bus);

    ConfigurationWindow& window_;
    DcfWindowFile& file_;
    std::filesystem::path settingsPath_;
    bool busy_ = false;
};
