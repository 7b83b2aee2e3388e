/*
 * Puts the window's texts into one language, validated once at the start: captions first, then the
 * language list, its selection and the memo.
 */
#include "ApplyLanguage.h"

#include "InformationText.h"
#include "LanguageTable.h"

int LanguageIndex = kEnglish;

int ValidLanguageIndex(int value) {
    return LanguageOf(value);
}

void ApplyLanguage(LanguageWindow& window) {
    // A value that slipped past the callers shows English throughout, the list selection included.
    const int language = ValidLanguageIndex(LanguageIndex);
    for (std::size_t entry = 0; entry < kCaptionEntryCount; ++entry) {
        window.SetCaption(LanguageTable[entry].control,
                          LanguageText(LanguageTable[entry], language));
    }
    // Without this, a second switch would leave four items in the list.
    window.ClearLanguageItems();
    window.AddLanguageItem(LanguageText(LanguageTable[kGermanNameEntry], language));
    window.AddLanguageItem(LanguageText(LanguageTable[kEnglishNameEntry], language));
    // German was added first, so item positions equal the language values.
    window.SetLanguageItemIndex(language);
    window.SetMemoText(InformationText(language));
}
