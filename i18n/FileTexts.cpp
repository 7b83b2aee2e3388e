/*
 * Holds a fixed table of German and English texts and looks one up by its enumerator and a
 * language number. The enumerator's value is the row number, so the enumeration in the header and
 * the table have to keep the same order; a compile-time check ties their lengths together. The
 * lookup hands back the stored text as it stands, with placeholders such as %1 still in it, and
 * the caller fills them in. The table is constant and nothing is built at run time, so calls need
 * no order and share no state that changes.
 */
#include "FileTexts.h"

#include "LanguageTable.h"

#include <array>
#include <cstddef>

namespace {

// One row of the table, with a column for each language. The views point at string literals, which
// live as long as the program, so a row owns nothing and a caller may keep the view it gets. The
// texts are UTF-16 already and need no conversion, unlike the Windows-1252 slots of the language
// table, and no slot width limits their length. Both columns of a row must use the same
// placeholder numbers with the same meaning, since the caller fills them in without regard to the
// language; their order within the sentence is free.
struct Texts {
    std::u16string_view german;
    std::u16string_view english;
};

/// In the order of FileText.
constexpr std::array<Texts, 72> kTexts{{
    {u"Gerätekonfiguration öffnen", u"Open device configuration"},
    {u"Gerätekonfiguration (*.dcf *.eds)", u"Device configuration (*.dcf *.eds)"},
    {u"Signaturen der Gerätekonfiguration", u"Signatures of the device configuration"},
    {u"%1 (%2): gespeichert %3, berechnet %4 – %5", u"%1 (%2): stored %3, computed %4 – %5"},
    {u"keine", u"none"},
    {u"stimmt", u"ok"},
    {u"stimmt nicht", u"mismatch"},
    {u"fehlt", u"absent"},
    {u"abgelehnt", u"refused"},
    {u"unvollständig", u"incomplete"},
    {u"%1 kann nicht gelesen werden: %2", u"%1 cannot be read: %2"},
    {u"In %1 kann nicht geschrieben werden: %2; die Datei ist unverändert",
     u"%1 cannot be written: %2; the file is as it was"},
    {u"In %1 kann nicht geschrieben werden: %2", u"%1 cannot be written: %2"},
    {u"%1 wurde geändert, seit sie gelesen wurde; es wurde nichts geschrieben. Neu öffnen? Die "
     u"Felder zeigen dann, was die Datei jetzt enthält.",
     u"%1 changed since it was read; nothing was written. Open it again? The fields then show what "
     u"the file holds now."},
    {u"Die Felder weichen von dem ab, was %1 enthält. Sollen sie zuerst in die Datei gespeichert "
     u"werden?",
     u"The fields differ from what %1 holds. Save them into the file first?"},
    {u"Vom Gerät nicht angenommen, durch den Vorgabewert des Felds ersetzt:",
     u"Not accepted by the device, replaced by the field's default:"},
    {u"Weitere Änderungen:", u"Other changes:"},
    {u"Es ist keine Gerätekonfiguration geöffnet (Strg+O)",
     u"No device configuration is open (Ctrl+O)"},
    {u"Es wurde nichts geschrieben: %1", u"Nothing was written: %1"},
    {u"%1 ist keine Gerätekonfiguration (kein Abschnitt [FileInfo], [DeviceInfo] oder eines "
     u"Objekts)",
     u"%1 is not a device configuration file (no [FileInfo], [DeviceInfo] or object section)"},
    {u"%1 und %2 geben %3 verschiedene Werte; die Datei hat nur einen. Es wurde nichts "
     u"geschrieben.",
     u"%1 and %2 give %3 different values; the file holds only one. Nothing was written."},
    {u"Diese Werte in %1 ändern?", u"Change these values in %1?"},
    {u"Die Datei enthält diese Werte schon", u"The file holds these values already"},
    {u"Registerkarte", u"Tab"},
    {u"Objekt", u"Object"},
    {u"Gespeichert", u"Stored"},
    {u"Berechnet", u"Computed"},
    {u"Ergebnis", u"Verdict"},
    {u"Grund", u"Reason"},
    {u"stimmt: Die Signatur passt zu ihren Parametern; beide so ins Gerät schreiben.",
     u"ok: the signature fits its parameters; write both to the device as they are."},
    {u"stimmt nicht: „Signieren und speichern“ schreibt die berechnete Signatur, oder die "
     u"Parameter berichtigen.",
     u"mismatch: \"Sign and save\" writes the computed signature, or correct the parameters."},
    {u"fehlt: Die Datei hat keine Signatur oder keinen eigenen Parameter dazu; „Signieren und "
     u"speichern“ schreibt sie, wo ihr Eintrag da ist.",
     u"absent: the file holds no signature, or none of its own parameters; \"Sign and save\" "
     u"writes it where its entry is."},
    {u"abgelehnt: Den im Grund genannten Wert berichtigen; das Gerät nähme ihn nicht an.",
     u"refused: correct the value the reason names; the device would not accept it."},
    {u"unvollständig: Die fehlenden Parameter (oder die Knotennummer) in der Datei ergänzen.",
     u"incomplete: add the missing parameters (or the node-ID) to the file."},
    {u"Signieren und speichern", u"Sign and save"},
    {u"Bericht speichern …", u"Save report…"},
    {u"Strg+O öffnet eine andere Datei, Strg+S speichert die Felder in diese.",
     u"Ctrl+O opens another file, Ctrl+S saves the fields into this one."},
    {u"PDF-Dokument (*.pdf)", u"PDF document (*.pdf)"},
    {u"%1 ist gespeichert; jede Signatur darin stimmt.",
     u"%1 is saved; every signature it holds checks right."},
    {u"%1 ist gespeichert, aber nicht jede Signatur darin stimmt; Strg+O zeigt, welche.",
     u"%1 is saved, but not every signature it holds checks right; Ctrl+O shows which."},
    {u"Inbetriebnahmeprotokoll", u"Commissioning record"},
    {u"Datei", u"File"},
    {u"SHA-256", u"SHA-256"},
    {u"Knotennummer", u"Node-ID"},
    {u"Erstellt", u"Created"},
    {u"Parameter", u"Parameter"},
    {u"Wert", u"Value"},
    {u"Reihenfolge beim Schreiben ins Gerät", u"Order of writing to the device"},
    {u"Gerät in Pre-Operational versetzen (NMT).\n"
     u"Parameter schreiben: SRDO-Kommunikationsparameter (0x1301, 0x1302) und "
     u"Sicherheitskonfiguration (0x6100, 0x6101, 0x6102), genau diese Werte.\n"
     u"Die vier Signaturen in 0x13FF und 0x61FF schreiben.\n"
     u"Konfiguration gültig erklären: 0x13FE = 0xA5.\n"
     u"Parameter speichern (0x1010), dann das Gerät zurücksetzen oder starten (NMT).",
     u"Put the device into pre-operational (NMT).\n"
     u"Write the parameters: the SRDO communication parameters (0x1301, 0x1302) and the safety "
     u"configuration (0x6100, 0x6101, 0x6102), exactly these values.\n"
     u"Write the four signatures into 0x13FF and 0x61FF.\n"
     u"Declare the configuration valid: 0x13FE = 0xA5.\n"
     u"Store the parameters (0x1010), then reset the device or start it (NMT)."},
    {u"Berechnet die Signatur dieser Registerkarte, wie es auch das Verlassen eines Felds tut "
     u"(Strg+Tab und Strg+Umschalt+Tab blättern)",
     u"Calculates this tab's signature, as leaving a field does too (Ctrl+Tab and "
     u"Ctrl+Shift+Tab turn the pages)"},
    {u"Druckt das Fenster (Strg+P)", u"Prints the window (Ctrl+P)"},
    {u"%1 gibt %3 den Wert %2, den das Gerät nicht annimmt (es nimmt %4). Das Feld zeigt seinen "
     u"Vorgabewert, bis Sie es ändern.",
     u"%1 gives %3 the value %2, which the device does not accept (it takes %4). The field shows "
     u"its default until you change it."},
    {u"%1 konfiguriert diese Registerkarte nicht: Ihre Felder zeigen ihre Ausgangswerte.",
     u"%1 does not configure this tab: its fields show their starting values."},
    {u" Gerätekonfiguration ", u" Device configuration "},
    {u"Keine Datei geöffnet", u"No file open"},
    {u"Öffnen …", u"Open…"},
    {u"Öffnet eine Gerätekonfiguration und zeigt ihre Werte in den Feldern (Strg+O)",
     u"Opens a device configuration and shows its values in the fields (Ctrl+O)"},
    {u"Speichern", u"Save"},
    {u"Schreibt die Felder und ihre Signaturen in die Datei, nach Rückfrage (Strg+S)",
     u"Writes the fields and their signatures into the file, once you confirm (Ctrl+S)"},
    {u"%1 – Felder geändert, nicht gespeichert", u"%1 – fields edited, not saved"},
    {u"Das Protokoll ist in %1 gespeichert.", u"The record is saved in %1."},
    {u"Werkzeug", u"Tool"},
    {u"Gerät", u"Device"},
    {u"Knoten", u"Node"},
    {u"Alle Signaturen stimmen: Das Protokoll gilt für die Inbetriebnahme.",
     u"All signatures right: the record is valid for commissioning."},
    {u"Nicht gültig für die Inbetriebnahme: %1. Die Datei signieren und das Protokoll neu "
     u"speichern.",
     u"Not valid for commissioning: %1. Sign the file and save the record again."},
    {u"Konfiguration gültig (13FE): %1", u"Configuration valid (13FE): %1"},
    {u"Das Gerät nutzt seine SRDOs und prüft ihre Signaturen erst, wenn 13FE den Wert 0xA5 hat; "
     u"nach jeder Änderung der Parameter ist es 0, bis es wieder gesetzt wird.",
     u"The device uses its SRDOs, and checks their signatures, only while 13FE holds 0xA5; after "
     u"any change of the parameters it is 0 until set again."},
    {u"Erstellt von", u"Prepared by"},
    {u"Geprüft von", u"Checked by"},
    {u"Name\nFunktion\nDatum\nUnterschrift", u"Name\nRole\nDate\nSignature"},
    {u"Seite %1 von %2", u"Page %1 of %2"},
}};
// ReportPage is the last enumerator and has the value 71, so the table must have 72 rows. Adding a
// text therefore takes an enumerator, a row at the same position and a new array size; a text
// added after ReportPage also has to take its place in this check. The check compares the declared
// size and not the order: two swapped rows still compile and show each other's text, so positions
// have to be compared by eye.
static_assert(kTexts.size() == static_cast<std::size_t>(FileText::ReportPage) + 1);

} // namespace

// Picks the row by the enumerator, then the column by the language. For example, VerdictOk has the
// value 5 and so names the sixth row: language 0 gives "stimmt", language 1 gives "ok", and -1
// gives "ok" as well. The result is a view into the table, so the call allocates nothing and the
// caller has nothing to free.
std::u16string_view FileTextIn(FileText text, int language) {
    // A scoped enumeration does not convert to an index by itself, hence the cast. The enumerators
    // count up from 0 without gaps, so each of them lands inside the table. The subscript does no
    // range check, so a number cast to FileText must be one of theirs. The reference avoids
    // copying the row's two views.
    const Texts& texts = kTexts[static_cast<std::size_t>(text)];
    // Only 0 selects German, and every other number falls to English, the same rule LanguageOf
    // follows, so callers need not validate the language first. A third language would need its
    // own column in Texts and its own case here; until then its number would show English.
    return language == kGerman ? texts.german : texts.english;
}
