#pragma once

// The languages the program speaks. The window chooses one; the command line speaks English.
// Each catalogue of texts holds one column per language, in this order.

/// Values of LanguageIndex, which are also the slot numbers of the window's language table.
enum Language : int {
    kGerman = 0,
    kEnglish = 1,
};

inline constexpr int kLanguageCount = 2;

/// The language the index names: German for 0, English for every other value.
constexpr Language LanguageOf(int index) {
    return index == kGerman ? kGerman : kEnglish;
}
