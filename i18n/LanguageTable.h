#pragma once

#include "Language.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The window's texts in German and English: 33 captions and the two names in the language list,
// kept as fixed-width Windows-1252 slots. ApplyLanguage puts them into the window.

/// Slot widths in use, in bytes, terminating zero included.
inline constexpr std::size_t kNarrowSlot = 30;
inline constexpr std::size_t kMediumSlot = 50;
inline constexpr std::size_t kWideSlot = 60;

/// One control's text in both languages.
struct LanguageEntry {
    /// The control that shows the text; the two language names both belong to "ComboBox1".
    std::string_view control;
    /// Bytes of one slot: 30, 50 or 60.
    std::size_t width;
    /// Slot 0 (German) in the first `width` bytes, slot 1 (English) in the next; each slot holds
    /// zero-terminated Windows-1252 text and is zero to its end, and so is everything after slot 1.
    std::array<char, 2 * kWideSlot> slotBytes;
};

/// Entries that set a control's caption; they come first in the table, in the order they are set.
inline constexpr std::size_t kCaptionEntryCount = 33;
/// The items of the language list, whose positions are the LanguageIndex values they stand for.
inline constexpr std::size_t kGermanNameEntry = 33;
inline constexpr std::size_t kEnglishNameEntry = 34;

/// Every text of the window that follows the language: the 33 captions, then the language names.
extern const std::array<LanguageEntry, 35> LanguageTable;

/// The W bytes of the entry's slot for the language. German for 0, English for every other value,
/// so that no language value reaches outside the entry.
std::string_view LanguageSlot(const LanguageEntry& entry, int language);

/// The entry's text in the language, as the window shows it.
std::u16string LanguageText(const LanguageEntry& entry, int language);
