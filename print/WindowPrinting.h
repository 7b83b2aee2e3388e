#pragma once

#include "PrintModule.h"

#include <QObject>

// The print module itself (kvx-crc-print): printer, print dialog and printout of the window, on
// Qt's print support.

/// The print module's one object: the print dialog and the printout of the window, on Qt's print
/// support.
class WindowPrinting : public QObject, public PrintModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KVX_PRINT_MODULE_IID)
    Q_INTERFACES(PrintModule)

public:
    bool HasDefaultPrinter() const override;
    Printer NewPrinter() const override;
    bool RunDialog(QPrinter& printer, QWidget* parent) const override;
    bool PrintWindow(QPrinter& printer, QWidget& window) const override;
};
