/*
 * Reads, checks and writes a record without a window, for one file or for a network. The PDF is
 * written even when signatures are wrong; the returned bool tells whether the record is valid.
 */
#include "DcfRecordOfFile.h"

#include "DcfFileReading.h"
#include "DcfNetworkView.h"
#include "DcfReport.h"
#include "WindowCaptions.h"
#include "WindowTexts.h"
#include "dcf/DcfFile.h"
#include "signature/SignatureLayouts.h"

bool WriteDcfRecordOfFile(const std::filesystem::path& dcf, const std::filesystem::path& pdf,
                          const RecordCircumstances& circumstances) {
    // The profile is chosen from the document only after reading, so the sections of every profile
    // must be kept.
    const ReadConfiguration read = ReadConfigurationFile(dcf, EveryProfileInterest());
    // Each file by the profile it shows evidence of, as the network's check chooses it.
    const DcfProfile& profile = *FittingProfile(read.document).profile;
    const std::vector<DcfSignatureCheck> checks =
        profile.check(read.document, std::nullopt, WindowLanguage());
    WriteDcfReport(pdf, {dcf, &read.document, DcfNodeId(read.document, std::nullopt), &profile,
                         checks, NamesOf(checks, TabNamesOf(WindowCaptions())), circumstances});
    return SignaturesRight(checks);
}

bool WriteDcfRecordOf(std::span<const std::filesystem::path> operands,
                      const std::filesystem::path& pdf, const RecordCircumstances& circumstances) {
    // Callers must pass at least one operand, since front() is taken whenever IsNetwork says no.
    if (!IsNetwork(operands)) {
        return WriteDcfRecordOfFile(operands.front(), pdf, circumstances);
    }
    const DcfNetworkContent network = ReadDcfNetwork(operands);
    WriteDcfNetworkReport(pdf, network, circumstances);
    return network.Valid();
}
