#pragma once

#include <string_view>

// The window as the language switch sees it, so that ApplyLanguage runs without Qt: Form1Controls
// implements it for TForm1, WindowCaptions without a window, the tests with a fake.

/// The window operations the language switch needs; the main window implements them.
class LanguageWindow {
public:
    virtual ~LanguageWindow() = default;
    /// Caption of a tab sheet, button, bitmap button, group box or label, by control name.
    virtual void SetCaption(std::string_view controlName, std::u16string_view text) = 0;
    /// Removes every item of the language list (ComboBox1).
    virtual void ClearLanguageItems() = 0;
    /// Appends one item at the end of the language list.
    virtual void AddLanguageItem(std::u16string_view text) = 0;
    /// Selects an item of the language list without raising its change event.
    virtual void SetLanguageItemIndex(int index) = 0;
    /// Replaces the whole text of the information memo (Memo1).
    virtual void SetMemoText(std::u16string_view text) = 0;
};
