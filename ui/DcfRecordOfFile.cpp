#include "DcfRecordOfFile.h"

#include "DcfFileReading.h"
#include "DcfReport.h"
#include "WindowCaptions.h"
#include "WindowTexts.h"
#include "signature/SignatureLayouts.h"

bool WriteDcfRecordOfFile(const std::filesystem::path& dcf, const std::filesystem::path& pdf) {
    const ReadConfiguration read = ReadConfigurationFile(dcf);
    const DcfChecks checks = CheckDcf(read.document, std::nullopt, WindowLanguage());
    const WindowCaptions captions;
    TabNames names;
    for (std::size_t i = 0; i < SignatureLayouts.size(); ++i) {
        names[i] = captions.Tab(SignatureLayouts[i].tab);
    }
    WriteDcfReport(pdf,
                   {dcf, &read.document, DcfNodeId(read.document, std::nullopt), &checks, names});
    return SignaturesRight(checks);
}
