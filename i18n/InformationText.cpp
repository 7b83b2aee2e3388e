#include "InformationText.h"

#include "LanguageTable.h"
#include "Windows1252.h"

#include <string_view>

namespace {

// Each text is held whole, as one constant per language; the adjacent literals only break it into
// source lines. Nothing is assembled at run time, so there is no buffer to size or to overflow.
// The non-ASCII letters are Windows-1252 bytes: 0xFC is "ü", 0xE4 is "ä". Each escape ends its
// literal, so that a following letter a to f is not read as part of the escape.

/// German, 510 characters.
constexpr std::string_view kGermanInformation =
    "Ombrix \xFC"
    "bernimmt keinerlei Gew\xE4"
    "hr f\xFC"
    "r die Aktualit\xE4"
    "t, Korrektheit, "
    "Vollst\xE4"
    "ndigkeit oder Qualit\xE4"
    "t der bereitgestellten Information oder Software. "
    "Haftungsanspr\xFC"
    "che gegen Ombrix, welche sich auf Sch\xE4"
    "den materieller oder "
    "ideeller Art beziehen, die durch die Nutzung oder Nichtnutzung der dargebotenen Information "
    "oder Software bzw. durch die Nutzung fehlerhafter oder unvollst\xE4"
    "ndiger "
    "Information/Software verursacht wurden, sind grunds\xE4"
    "tzlich ausgeschlossen! Die Nutzung "
    "der Dienste sowie Software ist freiwillig!";

/// English, 385 characters.
constexpr std::string_view kEnglishInformation =
    "Ombrix assumes no responsibility for the topicality, correctness, completeness or quality of "
    "the information or software products. Liability claims against Ombrix, which refer to "
    "material or immaterial nature caused by use or disuse of information or software or through "
    "the use of incorrect or incomplete information/software is excluded! The use of services and "
    "software is optional!";

static_assert(kGermanInformation.size() == 510);
static_assert(kEnglishInformation.size() == 385);

} // namespace

std::u16string InformationText(int language) {
    return Windows1252ToUtf16(LanguageOf(language) == kGerman ? kGermanInformation
                                                              : kEnglishInformation);
}
