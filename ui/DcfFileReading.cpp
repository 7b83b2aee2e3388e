#include "DcfFileReading.h"

#include "QtText.h"
#include "common/Exception.h"
#include "dcf/DcfFile.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/FileTexts.h"
#include "i18n/LanguageTable.h"

#include <algorithm>

namespace {

QString Text(FileText text) {
    return ToQString(FileTextIn(text, LanguageIndex));
}

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

} // namespace

ReadConfiguration ReadConfigurationFile(const std::filesystem::path& path) {
    FileBytes file = ReadDcfFile(path);
    if (file.outcome != ReadOutcome::Read) {
        throw Exception(Text(FileText::CannotRead)
                            .arg(PathText(path), QString::fromUtf8(DescribeFileProblem(
                                                     file.problem, LanguageIndex == kGerman)))
                            .toStdString());
    }
    DcfDocument document(std::move(file.bytes));
    if (!IsDeviceConfiguration(document)) {
        throw Exception(Text(FileText::NotConfiguration).arg(PathText(path)).toStdString());
    }
    return {file.stamp, std::move(document)};
}

MessageLanguage WindowMessageLanguage() {
    return LanguageIndex == kGerman ? MessageLanguage::German : MessageLanguage::English;
}

bool SignatureRight(const DcfSignatureCheck& check) {
    return check.verdict == DcfVerdict::Ok || check.verdict == DcfVerdict::Absent;
}

bool SignaturesRight(const DcfChecks& checks) {
    return std::ranges::all_of(checks, SignatureRight);
}
