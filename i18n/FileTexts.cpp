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
constexpr std::array<Texts, 16> kTexts{{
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
    {u"%1 kann nicht gelesen werden", u"%1 cannot be read"},
    {u"In %1 kann nicht geschrieben werden", u"%1 cannot be written"},
    {u"Es ist keine Gerätekonfiguration geöffnet (Strg+O)",
     u"No device configuration is open (Ctrl+O)"},
    {u"Die Datei hat keinen Eintrag %1; es wurde nichts geschrieben",
     u"The file has no entry %1; nothing was written"},
    {u"Diese Werte in %1 ändern?", u"Change these values in %1?"},
    {u"Die Datei enthält diese Werte schon", u"The file holds these values already"},
}};
static_assert(kTexts.size() == static_cast<std::size_t>(FileText::NothingToSave) + 1);

} // namespace

std::u16string_view FileTextIn(FileText text, int language) {
    const Texts& texts = kTexts[static_cast<std::size_t>(text)];
    return language == kGerman ? texts.german : texts.english;
}
