/*
 * Builds a caption lookup in one pass over the control descriptions, lets the language table
 * overwrite entries through SetCaption, then answers queries by tab index or edit name.
 */
#include "WindowCaptions.h"

#include "Form1Description.h"
#include "QtText.h"
#include "i18n/ApplyLanguage.h"

WindowCaptions::WindowCaptions() {
    std::string_view label;
    for (const ControlDescription& control : Form1Description()) {
        const std::string name(control.name);
        captions_[name] = ToQString(control.text);
        if (control.kind == ControlKind::TabSheet) {
            tabs_.emplace(static_cast<int>(tabs_.size()), name);
        } else if (control.kind == ControlKind::Label) {
            // Stays current until the next label, so when a heading and a field label precede an
            // edit, the edit gets the field label.
            label = control.name;
        } else if (control.kind == ControlKind::Edit && !label.empty()) {
            // Each field is described right after the label beside it.
            labels_.emplace(name, std::string(label));
        }
    }
    // Has to follow the loop, which would otherwise overwrite the translated captions with the
    // described ones.
    ApplyLanguage(*this);
}

QString WindowCaptions::Tab(int tab) const {
    const auto sheet = tabs_.find(tab);
    // at() finds its key because the constructor stores a caption for each name it puts in tabs_.
    return sheet == tabs_.end() ? QString() : captions_.at(sheet->second).trimmed();
}

QString WindowCaptions::FieldLabel(std::string_view editName) const {
    const auto label = labels_.find(editName);
    return label == labels_.end() ? QString() : captions_.at(label->second).trimmed();
}

void WindowCaptions::SetCaption(std::string_view controlName, std::u16string_view text) {
    captions_[std::string(controlName)] = ToQString(text);
}
