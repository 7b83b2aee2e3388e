#pragma once

#include "signature/CalculationWindow.h"

#include <QString>
#include <string_view>

// The window as the configuration file workflow (DcfWindowFile) sees it: the fields, the tabs'
// names, marks on fields and tabs and a parent for its dialogs; Form1Controls implements it.

class QWidget;

/// What the configuration file workflow needs of the window it serves, and no more: the fields
/// with their calculation, the tabs' names as shown, and a parent for its dialogs.
class ConfigurationWindow {
public:
    virtual CalculationWindow& Fields() = 0;
    /// The tab's name as the window shows it, without the blanks around it.
    virtual QString TabName(int tab) const = 0;
    virtual QWidget& DialogParent() = 0;
    /// Marks the field (a colour and why as its tooltip) until the user edits it; an empty why
    /// takes the mark away.
    virtual void MarkField(std::string_view editName, const QString& why) = 0;
    /// Whether the field still has its mark: the user has not edited it since it was marked.
    virtual bool FieldMarked(std::string_view editName) const = 0;
    /// Marks the tab's name (dimmed, why as its tooltip); an empty why takes the mark away.
    virtual void MarkTab(int tab, const QString& why) = 0;

protected:
    ~ConfigurationWindow() = default;
};
