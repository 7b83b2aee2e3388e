#pragma once

#include "i18n/LanguageWindow.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// A LanguageWindow that records every call, for the tests of ApplyLanguage.

/// One call the language switch made on the window; fields a call does not use stay empty.
struct WindowCall {
    std::string operation;
    std::string control;
    std::u16string text;
    int index;

    bool operator==(const WindowCall&) const = default;
};

inline WindowCall CaptionCall(std::string_view control, std::u16string_view text) {
    return {"SetCaption", std::string(control), std::u16string(text), 0};
}
inline WindowCall ClearItemsCall() {
    return {"ClearLanguageItems", "", u"", 0};
}
inline WindowCall AddItemCall(std::u16string_view text) {
    return {"AddLanguageItem", "", std::u16string(text), 0};
}
inline WindowCall ItemIndexCall(int index) {
    return {"SetLanguageItemIndex", "", u"", index};
}
inline WindowCall MemoCall(std::u16string_view text) {
    return {"SetMemoText", "", std::u16string(text), 0};
}

inline void PrintTo(const WindowCall& call, std::ostream* os) {
    *os << call.operation << "(" << call.control << " " << testing::PrintToString(call.text) << " "
        << call.index << ")";
}

/// The window as its captions, language list and memo, with every call logged in order.
class FakeLanguageWindow : public LanguageWindow {
public:
    void SetCaption(std::string_view controlName, std::u16string_view text) override {
        captions[std::string(controlName)] = text;
        calls.push_back(CaptionCall(controlName, text));
    }
    void ClearLanguageItems() override {
        items.clear();
        itemIndex = -1;
        calls.push_back(ClearItemsCall());
    }
    void AddLanguageItem(std::u16string_view text) override {
        items.emplace_back(text);
        calls.push_back(AddItemCall(text));
    }
    void SetLanguageItemIndex(int index) override {
        itemIndex = index;
        calls.push_back(ItemIndexCall(index));
    }
    void SetMemoText(std::u16string_view text) override {
        memo = text;
        calls.push_back(MemoCall(text));
    }

    std::map<std::string, std::u16string> captions;
    std::vector<std::u16string> items;
    int itemIndex = -1;
    std::u16string memo;
    std::vector<WindowCall> calls;
};
