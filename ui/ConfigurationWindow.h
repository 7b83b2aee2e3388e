#pragma once

#include "signature/CalculationWindow.h"

#include <QString>

class QWidget;

/// What the configuration file workflow needs of the window it serves, and no more: the fields
/// with their calculation, the tabs' names as shown, and a parent for its dialogs.
class ConfigurationWindow {
public:
    virtual CalculationWindow& Fields() = 0;
    /// The tab's name as the window shows it, without the blanks around it.
    virtual QString TabName(int tab) const = 0;
    virtual QWidget& DialogParent() = 0;

protected:
    ~ConfigurationWindow() = default;
};
