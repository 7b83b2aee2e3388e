#pragma once

#include "i18n/LanguageWindow.h"

#include <QString>
#include <map>
#include <string>
#include <string_view>

// The window's tab and label captions in the language in use, without building the window: for the
// results dialog and the records, which name tabs and fields as the window shows them.

/// The captions of the window's tabs and labels as it shows them in the window's language, without
/// a window: its description's, with the language table's over them.
class WindowCaptions : public LanguageWindow {
public:
    WindowCaptions();

    /// The tab's caption without the blanks around it.
    QString Tab(int tab) const;
    /// The caption of the label beside the edit, without the blanks around it.
    QString FieldLabel(std::string_view editName) const;

    void SetCaption(std::string_view controlName, std::u16string_view text) override;
    void ClearLanguageItems() override {}
    void AddLanguageItem(std::u16string_view) override {}
    void SetLanguageItemIndex(int) override {}
    void SetMemoText(std::u16string_view) override {}

private:
    std::map<std::string, QString, std::less<>> captions_;
    /// Tab index to tab sheet, and edit to the label described right before it.
    std::map<int, std::string> tabs_;
    std::map<std::string, std::string, std::less<>> labels_;
};
