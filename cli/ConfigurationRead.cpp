/*
 * Reads a configuration file for the commands and condenses its signature checks into one yes or
 * no. Whole text or kept sections only, both ways of reading meet in the same tests. A failed read
 * or a file of another kind puts an error on stderr and gives nothing back, while warnings let the
 * command go on.
 */
#include "ConfigurationRead.h"

#include "CommandLine.h"
#include "FileNameText.h"
#include "dcf/DcfFile.h"

#include <algorithm>
#include <ostream>

std::optional<ReadFile> ReadConfiguration(const std::filesystem::path& path,
                                          const DcfInterest& interest, Holding holding,
                                          std::ostream& err) {
    // Stays empty when the read fails in either branch, so one test below serves both and
    // `file.problem` gives the reason.
    std::optional<DcfDocument> document;
    FileBytes file;
    std::string sha256;
    if (holding == Holding::WholeText) {
        file = ReadDcfFile(path);
        if (file.outcome == ReadOutcome::Read) {
            document.emplace(std::move(file.bytes), interest);
        }
    } else {
        DcfFileSections sections = ReadDcfFileSections(
            path, interest,
            holding == Holding::KeptSectionsAndDigest ? DcfDigest::Sha256 : DcfDigest::None);
        file = std::move(sections.file);
        document = std::move(sections.document);
        sha256 = std::move(sections.sha256);
    }
    if (!document) {
        err << kProgram << ": cannot read " << FileText(path) << ": "
            << DescribeFileProblem(file.problem) << '\n';
        return std::nullopt;
    }
    if (!IsDeviceConfiguration(*document)) {
        err << kProgram << ": " << Say(Message::NotConfiguration, kEnglish, {FileText(path)})
            << '\n';
        return std::nullopt;
    }
    for (const std::string& warning : DcfWarnings(*document)) {
        err << kProgram << ": warning: " << FileText(path) << ": " << warning << '\n';
    }
    return ReadFile{file.stamp, std::move(*document), std::move(sha256)};
}

bool AllRight(std::span<const DcfSignatureCheck> checks, bool requireAll) {
    if (!requireAll) {
        return SignaturesRight(checks);
    }
    // `all_of` is true for an empty list, so emptiness is ruled out first: no checks fail, Ok with
    // NotUsed passes.
    return !checks.empty() && std::ranges::all_of(checks, [](const DcfSignatureCheck& check) {
        return check.verdict == DcfVerdict::Ok || check.verdict == DcfVerdict::NotUsed;
    });
}
