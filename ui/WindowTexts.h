#pragma once

#include "QtText.h"
#include "files/SafeFile.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/Messages.h"

#include <QString>
#include <filesystem>

/// The window's language, for the texts beyond its language table.
inline Language WindowLanguage() {
    return LanguageOf(LanguageIndex);
}

/// The window's own texts beyond its language table, in the window's language.
inline QString WindowText(Message text) {
    return QString::fromUtf8(Text(text, WindowLanguage()));
}

/// A path as the window shows it.
inline QString PathText(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

/// Why a read or write failed, in the window's language.
inline QString FileProblemText(FileProblem problem) {
    return QString::fromUtf8(DescribeFileProblem(problem, WindowLanguage()));
}
