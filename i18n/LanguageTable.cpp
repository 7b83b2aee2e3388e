#include "LanguageTable.h"

#include "Windows1252.h"

namespace {

/// An entry whose slots are filled from the two texts; a text that leaves no room for its
/// terminating zero does not compile.
template <std::size_t Width, std::size_t GermanSize, std::size_t EnglishSize>
constexpr LanguageEntry Entry(std::string_view control, const char (&german)[GermanSize],
                              const char (&english)[EnglishSize]) {
    static_assert(Width == kNarrowSlot || Width == kMediumSlot || Width == kWideSlot);
    static_assert(GermanSize <= Width, "German text does not fit its slot");
    static_assert(EnglishSize <= Width, "English text does not fit its slot");
    LanguageEntry entry{control, Width, {}};
    for (std::size_t i = 0; i + 1 < GermanSize; ++i) {
        entry.slotBytes[kGerman * Width + i] = german[i];
    }
    for (std::size_t i = 0; i + 1 < EnglishSize; ++i) {
        entry.slotBytes[kEnglish * Width + i] = english[i];
    }
    return entry;
}

// Slot widths, one letter each so that most entries keep to one line.
constexpr auto N = kNarrowSlot;
constexpr auto M = kMediumSlot;
constexpr auto W = kWideSlot;

} // namespace

// The non-ASCII letters stand as their Windows-1252 bytes: 0xE4 is "ä", 0xED is "í". Each escape
// ends its literal, so that a following letter a to f is not read as part of the escape.
// "SRD01" with a zero and "signatur" without an e are the texts as the window has always shown
// them.
constinit const std::array<LanguageEntry, 35> LanguageTable{
    // Tab captions and the bottom bar.
    Entry<M>("TabSheet3", " Safety Position - 61FF/01 ", " Safety position - 61FF/01 "),
    Entry<M>("TabSheet4", " Safety Geschw. - 61FF/02 ", " Safety speed - 61FF/02 "),
    Entry<M>("TabSheet5", " Einstellungen / Info ", " Options / Info "),
    Entry<N>("Button1", "Berechne CRC", "Calculate CRC"),
    Entry<N>("GroupBox2", " DEZ ", " DEC "),
    Entry<N>("BitBtn1", "  Drucken", "     Print"),
    // SRDO 1 tab.
    Entry<M>("Label8", "SRD01 Kommunikationsparameter - 1301",
             "SRDO1 Communication parameters - 1301"),
    Entry<M>("Label9", "SRD01 Mapping Parameter - 1381", "SRDO1 Mapping parameters - 1381"),
    Entry<M>("Label4", "Informationsrichtung", "Information direction"),
    Entry<M>("Label5", "Refresh Zeit", "Refresh time"),
    Entry<M>("Label10", "Mapping 1. Objekt", "Mapping 1. object"),
    Entry<M>("Label11", "Mapping 2. Objekt", "Mapping 2. object"),
    // SRDO 2 tab.
    Entry<M>("Label31", "SRD02 Kommunikationsparameter - 1302",
             "SRDO2 Communication parameters - 1302"),
    Entry<M>("Label25", "SRD02 Mapping Parameter - 1382", "SRDO2 Mapping parameters - 1382"),
    Entry<M>("Label30", "Informationsrichtung", "Information direction"),
    Entry<M>("Label29", "Refresh Zeit", "Refresh time"),
    Entry<M>("Label26", "Mapping 1. Objekt", "Mapping 1. object"),
    Entry<M>("Label18", "Mapping 2. Objekt", "Mapping 2. object"),
    // Safety position tab.
    Entry<M>("Label37", "Safety Konfigurationsparameter Position - 6100",
             "Safety configuration parameters position - 6100"),
    Entry<W>("Label12", "Safety Konfigurationsparameter Kalibrierwert - 6102",
             "Safety configuration parameters preset value - 6102"),
    Entry<M>("Label36",
             "Safety Z\xE4"
             "hlrichtung",
             "Safety direction"),
    Entry<M>("Label35", "Safety Kalibrierwert", "Safety preset value"),
    Entry<M>("Label21", "Konfiguration Signatur (CRC) - 61FF, sub 1",
             "Configuration signatur (CRC) - 61FF, sub 1"),
    // Safety speed tab.
    Entry<W>("Label41", "Safety Konfigurationsparameter Geschwindigkeit - 6101",
             "Safety configuration parameters speed - 6101"),
    Entry<W>("Label13", "Safety Konfigurationsparameter Kalibrierwert - 6102",
             "Safety configuration parameters preset value - 6102"),
    Entry<M>("Label40",
             "Safety Z\xE4"
             "hlrichtung",
             "Safety direction"),
    Entry<M>("Label39", "Safety Kalibrierwert", "Safety preset value"),
    Entry<M>("Label38",
             "Safety Geschw\xED"
             "ndigkeit Quellenauswahl",
             "Safety speed source selector"),
    Entry<M>("Label22", "Safety Integrationszeit Geschwindigkeit", "Safety integration time speed"),
    Entry<M>("Label43", "Safety Multiplikator", "Safety multiplier"),
    Entry<M>("Label44", "Safety Divisor", "Safety divisor"),
    Entry<M>("Label42", "Konfiguration Signatur (CRC) - 61FF, sub 2",
             "Configuration signatur (CRC) - 61FF, sub 2"),
    // Options and information tab: the list's label, then the list's two items.
    Entry<N>("Label33", "Sprache", "Language"),
    Entry<N>("ComboBox1", "Deutsch", "German"),
    Entry<N>("ComboBox1", "Englisch", "English"),
};

std::string_view LanguageSlot(const LanguageEntry& entry, int language) {
    const std::size_t slot = LanguageOf(language);
    return {entry.slotBytes.data() + slot * entry.width, entry.width};
}

std::u16string LanguageText(const LanguageEntry& entry, int language) {
    return Windows1252ToUtf16(LanguageSlot(entry, language));
}
