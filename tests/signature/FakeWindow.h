#pragma once

#include "signature/CalculationWindow.h"
#include "signature/SignatureLayouts.h"

#include <map>
#include <string>
#include <vector>

// A CalculationWindow without Qt, for the tests of the calculation and the record builders: edit
// texts in a map, every write logged.

/// The window as a map of edit texts, starting from the design-time texts of every tab.
/// It logs every write ("Edit2=0x19", "Label32=0x0201") and counts reads.
class FakeWindow : public CalculationWindow {
public:
    explicit FakeWindow(int activeTab = kSrdo1Tab) : activeTab(activeTab) {
        for (const SignatureLayout& layout : SignatureLayouts) {
            for (const FieldRule& rule : layout.fields) {
                edits[std::string(rule.edit)] = std::u16string(rule.designText);
            }
        }
    }

    int GetActiveTabIndex() const override { return activeTab; }
    std::u16string GetEditText(std::string_view editName) const override {
        ++reads;
        return edits.at(std::string(editName));
    }
    void SetEditText(std::string_view editName, std::u16string_view text) override {
        edits[std::string(editName)] = text;
        writes.push_back(std::string(editName) + "=" + std::string(text.begin(), text.end()));
    }
    void SetLabelCaption(std::string_view labelName, std::u16string_view text) override {
        labels[std::string(labelName)] = text;
        writes.push_back(std::string(labelName) + "=" + std::string(text.begin(), text.end()));
    }

    int activeTab;
    std::map<std::string, std::u16string> edits;
    std::map<std::string, std::u16string> labels;
    std::vector<std::string> writes;
    mutable int reads = 0;
};

/// ASCII test text as the window's UTF-16.
inline std::u16string U(std::string_view text) {
    return {text.begin(), text.end()};
}
