/*
 * Supplies the expected side of the language tests as compile-time constants: a table of text
 * pairs and two long information texts. LanguageTableTest compares the table with LanguageTable
 * row by row, so the order of rows matters. ApplyLanguageTest turns the first 33 rows into
 * SetCaption calls and picks rows 33 and 34 by number for the language list; the information texts
 * serve its memo checks and InformationTextTest. Whoever inserts or moves a row must adapt
 * kExpectedCaptionCount, those two fixed indexes and the rows that LanguageTableTest names by
 * number (20, 25 and 27).
 */
#pragma once

#include <cstddef>
#include <string_view>

// The window's texts as the language tests expect them, written out apart from
// i18n/LanguageTable.cpp: every caption in both languages, the language names and the disclaimer.

/// One control's texts as the window must show them. Written out here as UTF-16 on their own, not
/// taken from the library, so that a wrong byte or a lost space in the library's table shows.
struct ExpectedEntry {
    /// Unique row name: entry number and control.
    const char* name;
    // The control that receives the text, compared exactly with the library's row. It is no unique
    // key, since ComboBox1 stands in two rows, one per list item; use name where a row must be
    // told apart.
    std::string_view control;
    // Bytes in one language's slot, not the length of the text. At least one zero byte must fit
    // behind the text, so a slot of 50 takes at most 49 letters. Entry20 has 51 letters in either
    // language and therefore needs 60, while the 46 letters of Entry19's German text fit in 50.
    std::size_t width;
    // Leading and trailing spaces are part of the text and are compared too: Entry06 begins with
    // two spaces in German and five in English.
    std::u16string_view german;
    std::u16string_view english;
};

// clang-format off
inline constexpr ExpectedEntry kExpectedEntries[] = {
    {"Entry01_TabSheet3", "TabSheet3", 50, u" Safety Position - 61FF/01 ", u" Safety position - 61FF/01 "},
    {"Entry02_TabSheet4", "TabSheet4", 50, u" Safety Geschw. - 61FF/02 ", u" Safety speed - 61FF/02 "},
    {"Entry03_TabSheet5", "TabSheet5", 50, u" Einstellungen / Info ", u" Options / Info "},
    {"Entry04_Button1", "Button1", 30, u"Berechne CRC", u"Calculate CRC"},
    {"Entry05_GroupBox2", "GroupBox2", 30, u" DEZ ", u" DEC "},
    {"Entry06_BitBtn1", "BitBtn1", 30, u"  Drucken", u"     Print"},
    {"Entry07_Label8", "Label8", 50, u"SRD01 Kommunikationsparameter - 1301", u"SRDO1 Communication parameters - 1301"},
    {"Entry08_Label9", "Label9", 50, u"SRD01 Mapping Parameter - 1381", u"SRDO1 Mapping parameters - 1381"},
    {"Entry09_Label4", "Label4", 50, u"Informationsrichtung", u"Information direction"},
    {"Entry10_Label5", "Label5", 50, u"Refresh Zeit", u"Refresh time"},
    {"Entry11_Label10", "Label10", 50, u"Mapping 1. Objekt", u"Mapping 1. object"},
    {"Entry12_Label11", "Label11", 50, u"Mapping 2. Objekt", u"Mapping 2. object"},
    {"Entry13_Label31", "Label31", 50, u"SRD02 Kommunikationsparameter - 1302", u"SRDO2 Communication parameters - 1302"},
    {"Entry14_Label25", "Label25", 50, u"SRD02 Mapping Parameter - 1382", u"SRDO2 Mapping parameters - 1382"},
    {"Entry15_Label30", "Label30", 50, u"Informationsrichtung", u"Information direction"},
    {"Entry16_Label29", "Label29", 50, u"Refresh Zeit", u"Refresh time"},
    {"Entry17_Label26", "Label26", 50, u"Mapping 1. Objekt", u"Mapping 1. object"},
    {"Entry18_Label18", "Label18", 50, u"Mapping 2. Objekt", u"Mapping 2. object"},
    {"Entry19_Label37", "Label37", 50, u"Safety Konfigurationsparameter Position - 6100", u"Safety configuration parameters position - 6100"},
    {"Entry20_Label12", "Label12", 60, u"Safety Konfigurationsparameter Kalibrierwert - 6102", u"Safety configuration parameters preset value - 6102"},
    {"Entry21_Label36", "Label36", 50, u"Safety Z\u00E4hlrichtung", u"Safety direction"},
    {"Entry22_Label35", "Label35", 50, u"Safety Kalibrierwert", u"Safety preset value"},
    {"Entry23_Label21", "Label21", 50, u"Konfiguration Signatur (CRC) - 61FF, sub 1", u"Configuration signatur (CRC) - 61FF, sub 1"},
    {"Entry24_Label41", "Label41", 60, u"Safety Konfigurationsparameter Geschwindigkeit - 6101", u"Safety configuration parameters speed - 6101"},
    {"Entry25_Label13", "Label13", 60, u"Safety Konfigurationsparameter Kalibrierwert - 6102", u"Safety configuration parameters preset value - 6102"},
    {"Entry26_Label40", "Label40", 50, u"Safety Z\u00E4hlrichtung", u"Safety direction"},
    {"Entry27_Label39", "Label39", 50, u"Safety Kalibrierwert", u"Safety preset value"},
    {"Entry28_Label38", "Label38", 50, u"Safety Geschw\u00EDndigkeit Quellenauswahl", u"Safety speed source selector"},
    {"Entry29_Label22", "Label22", 50, u"Safety Integrationszeit Geschwindigkeit", u"Safety integration time speed"},
    {"Entry30_Label43", "Label43", 50, u"Safety Multiplikator", u"Safety multiplier"},
    {"Entry31_Label44", "Label44", 50, u"Safety Divisor", u"Safety divisor"},
    {"Entry32_Label42", "Label42", 50, u"Konfiguration Signatur (CRC) - 61FF, sub 2", u"Configuration signatur (CRC) - 61FF, sub 2"},
    {"Entry33_Label33", "Label33", 30, u"Sprache", u"Language"},
    {"Entry34_ComboBox1", "ComboBox1", 30, u"Deutsch", u"German"},
    {"Entry35_ComboBox1", "ComboBox1", 30, u"Englisch", u"English"},
};
// clang-format on

/// The first 33 rows are captions; the last two are the language list's items.
inline constexpr std::size_t kExpectedCaptionCount = 33;

inline constexpr std::u16string_view kExpectedGermanInformation =
    u"Ombrix \u00FCbernimmt keinerlei Gew\u00E4hr f\u00FCr die Aktualit\u00E4t, Korrektheit, "
    u"Vollst\u00E4ndigkeit oder Qualit\u00E4t der bereitgestellten Information oder Software. "
    u"Haftungsanspr\u00FCche gegen Ombrix, welche sich auf Sch\u00E4den materieller oder ideeller "
    u"Art beziehen, die durch die Nutzung oder Nichtnutzung der dargebotenen Information oder "
    u"Software bzw. durch die Nutzung fehlerhafter oder unvollst\u00E4ndiger Information/Software "
    u"verursacht wurden, sind grunds\u00E4tzlich ausgeschlossen! Die Nutzung der Dienste sowie "
    u"Software ist freiwillig!";

// Expected for every language value other than 0 that the tests try, negative and extreme ones
// included. Its length is pinned at 385 in InformationTextTest, so an edit here needs that number
// changed as well.
inline constexpr std::u16string_view kExpectedEnglishInformation =
    u"Ombrix assumes no responsibility for the topicality, correctness, completeness or quality of "
    u"the information or software products. Liability claims against Ombrix, which refer to "
    u"material or immaterial nature caused by use or disuse of information or software or through "
    u"the use of incorrect or incomplete information/software is excluded! The use of services "
    u"and software is optional!";
