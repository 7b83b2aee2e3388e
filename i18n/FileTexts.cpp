#include "FileTexts.h"

#include "LanguageTable.h"

#include <array>
#include <cstddef>

namespace {

struct Texts {
    std::u16string_view german;
    std::u16string_view english;
};

/// In the order of FileText.
constexpr std::array<Texts, 23> kTexts{{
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
}};
static_assert(kTexts.size() == static_cast<std::size_t>(FileText::NothingToSave) + 1);

} // namespace

std::u16string_view FileTextIn(FileText text, int language) {
    const Texts& texts = kTexts[static_cast<std::size_t>(text)];
    return language == kGerman ? texts.german : texts.english;
}
