#pragma once

#include "ConfigurationWindow.h"
#include "i18n/LanguageWindow.h"
#include "signature/CalculationWindow.h"

// TForm1's controls behind the three interfaces through which the calculation, the language switch
// and the configuration file workflow reach the window.

class TForm1;

/// The main window's controls as the calculation, the language switch and the configuration file
/// workflow reach them: by name.
class Form1Controls : public CalculationWindow, public LanguageWindow, public ConfigurationWindow {
public:
    explicit Form1Controls(TForm1& form) : form_(form) {}
    virtual ~Form1Controls() = default;

    int GetActiveTabIndex() const override;
    std::u16string GetEditText(std::string_view editName) const override;
    void SetEditText(std::string_view editName, std::u16string_view text) override;
    void SetLabelCaption(std::string_view labelName, std::u16string_view text) override;

    void SetCaption(std::string_view controlName, std::u16string_view text) override;
    void ClearLanguageItems() override;
    void AddLanguageItem(std::u16string_view text) override;
    void SetLanguageItemIndex(int index) override;
    void SetMemoText(std::u16string_view text) override;

    CalculationWindow& Fields() override { return *this; }
    QString TabName(int tab) const override;
    QWidget& DialogParent() override;
    void MarkField(std::string_view editName, const QString& why) override;
    bool FieldMarked(std::string_view editName) const override;
    void MarkTab(int tab, const QString& why) override;

private:
    TForm1& form_;
};
