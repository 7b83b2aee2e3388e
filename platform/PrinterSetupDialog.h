#pragma once

#include "common/Exception.h"
#include "print/PrintModule.h"

#include <QObject>
#include <functional>

// The printer setup behind the window's print button (BitBtn1, Ctrl+P): it chooses the printer and
// prints TForm1, through the print module it loads on first use.

class QPrinter;
class QWidget;

/// The printer's errors, in the print service's own (German) words.
class EPrinter : public Exception {
public:
    using Exception::Exception;
};

/// What the printer setup dialog asks of the system; tests put their own functions in.
struct PrinterAccess {
    /// Whether the system has a default printer.
    std::function<bool()> HasDefaultPrinter;
    /// Shows the dialog for printer; true when the user confirmed it.
    std::function<bool(QPrinter& printer, QWidget* parent)> RunDialog;
};

/// The platform's printer setup dialog. The printer and settings chosen in it stay in force for
/// the rest of the run; the next setup starts from them. Qt's print support comes with the print
/// module, which the first look at the system's printers loads.
class PrinterSetupDialog : public QObject {
    Q_OBJECT

public:
    explicit PrinterSetupDialog(QObject* owner);
    ~PrinterSetupDialog() override;

    /// Runs the dialog modally over parent; true when the user confirmed it. Raises EPrinter
    /// before any dialog opens when the system has no default printer.
    bool Execute(QWidget* parent);
    /// The printer the dialog chose; valid after the first Execute.
    QPrinter& Printer();
    /// Prints window on that printer as the print module does (PrintModule::PrintWindow); false
    /// when the job cannot start.
    bool Print(QWidget& window);

    /// The system's printers and dialog; tests stand in for the person here.
    PrinterAccess Access;

private:
    PrintModule::Printer printer_{nullptr, nullptr};
};
