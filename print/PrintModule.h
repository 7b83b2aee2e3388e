#pragma once

#include <QtPlugin>
#include <memory>

// The interface of the print module, a Qt plugin loaded on the first print so that starting the
// window does not load Qt's print support. PrinterSetupDialog loads it; WindowPrinting implements
// it.

class QPrinter;
class QWidget;

/// What the window asks of Qt's print support. It lives in a module of its own (kvx-crc-print),
/// which the program loads on its first print, so that a start of the window pays nothing for
/// printing.
class PrintModule {
public:
    /// A printer made by the module, which also deletes it.
    using Printer = std::unique_ptr<QPrinter, void (*)(QPrinter*)>;

    virtual ~PrintModule() = default;

    /// Whether the system has a default printer.
    virtual bool HasDefaultPrinter() const = 0;
    /// A printer of high resolution with the system's settings.
    virtual Printer NewPrinter() const = 0;
    /// Shows the print dialog for printer over parent; true when the person confirmed it.
    virtual bool RunDialog(QPrinter& printer, QWidget* parent) const = 0;
    /// Prints window as it shows now: one page per copy chosen, the client area at the top-left of
    /// the printable area at 96 pixels per inch. False when the job cannot start.
    virtual bool PrintWindow(QPrinter& printer, QWidget& window) const = 0;
};

#define KVX_PRINT_MODULE_IID "example.ombrix.kvx-crc.PrintModule/1.0"
Q_DECLARE_INTERFACE(PrintModule, KVX_PRINT_MODULE_IID)
