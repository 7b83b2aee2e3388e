#pragma once

#include "QtText.h"
#include "files/SafeFile.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/Messages.h"
#include "signature/NumberText.h"

#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>

// The window's own texts beyond the language table, from i18n/Messages.h in the window's language,
// and how the window writes counts, signatures, paths and file problems.

/// The window's language, for the texts beyond its language table.
inline Language WindowLanguage() {
    return LanguageOf(LanguageIndex);
}

/// The window's own texts beyond its language table, in the window's language.
inline QString WindowText(Message text) {
    return QString::fromUtf8(Text(text, WindowLanguage()));
}

/// "1 node" or "3 nodes": the text for one, or the text for the count.
inline QString CountedText(qsizetype count, Message one, Message many) {
    return count == 1 ? WindowText(one) : WindowText(many).arg(count);
}

/// A signature as the window shows it, or "none".
inline QString SignatureOrNoneText(const std::optional<std::uint16_t>& signature) {
    return signature ? QString::fromStdString(SignatureText(*signature))
                     : WindowText(Message::NoValue);
}

/// A path as the window shows it.
inline QString PathText(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

/// Why a read or write failed, in the window's language.
inline QString FileProblemText(FileProblem problem) {
    return QString::fromUtf8(DescribeFileProblem(problem, WindowLanguage()));
}
