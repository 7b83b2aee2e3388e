#pragma once

#include "QtText.h"
#include "files/SafeFile.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/FileTexts.h"
#include "i18n/LanguageTable.h"
#include "signature/MessageLanguage.h"

#include <QString>
#include <filesystem>

/// The window's own texts beyond its language table, in the window's language.
inline QString WindowText(FileText text) {
    return ToQString(FileTextIn(text, LanguageIndex));
}

/// A path as the window shows it.
inline QString PathText(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

/// Why a read or write failed, in the window's language.
inline QString FileProblemText(FileProblem problem) {
    return QString::fromUtf8(DescribeFileProblem(problem, LanguageIndex == kGerman));
}

/// The core's messages in the window's language.
inline MessageLanguage WindowMessageLanguage() {
    return LanguageIndex == kGerman ? MessageLanguage::German : MessageLanguage::English;
}
