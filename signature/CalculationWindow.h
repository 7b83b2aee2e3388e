#pragma once

#include <string>
#include <string_view>

// The window as the calculation sees it, by control names, so that the calculation runs without
// Qt: Form1Controls implements it for TForm1, the tests with a fake.

/// The edit operations through which field parsing reaches the window, by edit name ("Edit1").
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    virtual std::u16string GetEditText(std::string_view editName) const = 0;
    /// Replaces the edit's text; must never start another calculation.
    virtual void SetEditText(std::string_view editName, std::u16string_view text) = 0;
};

/// The result labels a calculation writes: the signature in hexadecimal and in decimal.
inline constexpr std::string_view kHexResultLabel = "Label32";
inline constexpr std::string_view kDecResultLabel = "Label34";

/// Everything a calculation run needs from the window: the edits, the active tab and the results.
class CalculationWindow : public FieldAccess {
public:
    /// 0 to 4 for the selected tab; any other value means no tab is selected.
    virtual int GetActiveTabIndex() const = 0;
    virtual void SetLabelCaption(std::string_view labelName, std::u16string_view text) = 0;
};
