#include "SafeFile.h"

#include <array>

namespace {

struct Words {
    std::string_view english;
    std::string_view german;
};

/// In the order of FileProblem.
constexpr std::array<Words, 13> kWords{{
    {"no problem", "kein Fehler"},
    {"there is no such file", "die Datei gibt es nicht"},
    {"it is not a regular file (a symbolic link, a folder, a FIFO or a device)",
     "sie ist keine gewöhnliche Datei (ein symbolischer Verweis, ein Ordner, eine FIFO oder ein "
     "Gerät)"},
    {"it has a second name (a hard link), so it may be someone else's file",
     "sie hat einen zweiten Namen (einen harten Link) und kann einem anderen gehören"},
    {"it is larger than such a file can be", "sie ist größer, als eine solche Datei sein kann"},
    {"permission denied", "keine Berechtigung"},
    {"the file system is read-only", "das Dateisystem ist schreibgeschützt"},
    {"the disk is full", "der Datenträger ist voll"},
    {"it changed since it was read", "sie wurde geändert, seit sie gelesen wurde"},
    {"it belongs to another user", "sie gehört einem anderen Benutzer"},
    {"the write broke off in the middle; the file may be damaged",
     "das Schreiben brach mittendrin ab; die Datei kann beschädigt sein"},
    {"it may only be changed in place here, and this change cannot be made so without risk (it "
     "would shorten the file or change bytes in more than one 4 KiB block); write the result to a "
     "new file instead",
     "sie darf hier nur an Ort und Stelle geändert werden, und diese Änderung ginge so nicht ohne "
     "Risiko (sie würde die Datei kürzen oder Bytes in mehr als einem 4-KiB-Block ändern); "
     "schreiben Sie das Ergebnis stattdessen in eine neue Datei"},
    {"the system reported an error", "das System meldete einen Fehler"},
}};
static_assert(kWords.size() == static_cast<std::size_t>(FileProblem::Failed) + 1);

} // namespace

std::string_view DescribeFileProblem(FileProblem problem, bool german) {
    const Words& words = kWords[static_cast<std::size_t>(problem)];
    return german ? words.german : words.english;
}
