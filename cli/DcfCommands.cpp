/*
 * Carries out the check and sign commands on one configuration file and turns each result into an
 * exit status. Both read the file first and stop with kExitUsage if that gives nothing. Checking
 * then prints its findings and changes no file. Signing works on the whole text in memory and
 * picks one destination: the file itself, standard output or another file. The list of changes
 * comes last, once the write has reported no problem.
 */
#include "DcfCommands.h"

#include "CheckOutput.h"
#include "CommandLine.h"
#include "ConfigurationRead.h"
#include "FileNameText.h"
#include "common/PrintableText.h"
#include "dcf/DcfDeviceFacts.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfFile.h"
#include "dcf/DcfRewrite.h"
#include "dcf/DcfSigning.h"
#include "dcf/DcfSrdoCheck.h"
#include "signature/NumberText.h"
#include "signature/SrdoRecord.h"

#include <algorithm>
#include <cerrno>
#include <ostream>
#include <span>
#include <string>
#include <system_error>

namespace {

// Masking with `perms::all` keeps only the read, write and execute bits: 04755 becomes 0755. If
// the status can't be read, the default for new files applies.
std::filesystem::perms PermissionsOf(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::perms permissions = std::filesystem::status(path, error).permissions();
    return error ? kNewDcfPermissions : permissions & std::filesystem::perms::all;
}

void ListChanges(const std::filesystem::path& target, const std::vector<DcfChange>& changes,
                 std::ostream& out) {
    for (const DcfChange& change : changes) {
        out << FileText(target) << ": " << change.entry;
        if (change.line > 0) {
            out << " (line " << change.line << ")";
        }
        out << ": " << (change.before.empty() ? "none" : PrintableText(change.before)) << " -> "
            << change.after << '\n';
    }
}

/// "-o -" and "-o /dev/stdout" mean standard output, where the text goes as it is.
bool IsStandardOutput(const std::filesystem::path& output) {
    return output == "-" || output == "/dev/stdout";
}

/// Whether -o names the file that was read: then the write is the file's own, and what was read
/// must still be there.
bool OntoItself(const DcfCommand& command) {
    // `symlink_status` doesn't follow links, so a symbolic link given to -o counts as another file
    // even when it leads to the input. `equivalent` compares the files rather than their spelling,
    // so "./a.dcf" matches "a.dcf". An error in either call means no.
    std::error_code error;
    return std::filesystem::symlink_status(command.output, error).type() ==
               std::filesystem::file_type::regular &&
           std::filesystem::equivalent(command.output, command.file, error);
}

// For standard output this returns None even when the stream has failed, so the caller must look
// at `out` itself.
FileProblem WriteSigned(const DcfCommand& command, const ReadFile& read, const FileContent& text,
                        std::ostream& out) {
    if (command.output.empty() || OntoItself(command)) {
        return WriteDcfFile(command.file, text, read.AsRead());
    }
    if (IsStandardOutput(command.output)) {
        // A failure is told from errno, which the reading and checking may have left set.
        errno = 0;
        for (const std::string_view piece : text.Pieces()) {
            out << piece;
        }
        // Flushing here makes a failure of buffered output show in the stream's state before the
        // caller tests it.
        out << std::flush;
        return FileProblem::None;
    }
    return WriteDcfOutput(command.output, text, PermissionsOf(command.file));
}

} // namespace

int RunCheck(const DcfCommand& command, std::ostream& out, std::ostream& err) {
    // The digest is asked for only with JSON output.
    const std::optional<ReadFile> read =
        ReadConfiguration(command.file, command.profile->interest(),
                          command.format == CheckFormat::Json ? Holding::KeptSectionsAndDigest
                                                              : Holding::KeptSections,
                          err);
    if (!read) {
        return kExitUsage;
    }
    const std::vector<DcfSignatureCheck> checks =
        command.profile->check(read->document, command.nodeId, kEnglish);
    // The findings point into `read`, which therefore has to outlive the printing.
    const CheckFindings findings{command.file,
                                 command.profile,
                                 &read->document,
                                 read->sha256,
                                 command.nodeId,
                                 checks,
                                 ConfigurationValidOf(read->document, command.nodeId)};
    PrintCheck(findings, command.format, out);
    return AllRight(checks, command.requireAll) ? kExitOk : kExitBatchLineFailed;
}

// Returns kExitUsage when the file can't be read or written, kExitBatchLineFailed when signing is
// refused, otherwise kExitOk.
int RunSign(const DcfCommand& command, std::ostream& out, std::ostream& err) {
    const std::optional<ReadFile> read =
        ReadConfiguration(command.file, command.profile->interest(), Holding::WholeText, err);
    if (!read) {
        return kExitUsage;
    }
    const DcfSigning signing = SignDcf(read->document, command.nodeId, kEnglish, *command.profile);
    if (signing.outcome == DcfSigning::Outcome::Refused) {
        err << kProgram << ": " << FileText(command.file) << " is not signed: " << signing.message
            << '\n';
        return kExitBatchLineFailed;
    }
    const bool toStandardOutput = IsStandardOutput(command.output);
    const std::filesystem::path& target = command.output.empty() ? command.file : command.output;
    // Only without -o does a correct file end the command here. With -o the text is still written,
    // so the requested output exists even when nothing had to change.
    if (signing.outcome == DcfSigning::Outcome::AlreadyCorrect && command.output.empty()) {
        out << FileText(target)
            << (signing.nothingToSign
                    ? ": nothing to sign: the file configures none of the profile's signatures; "
                      "nothing written\n"
                    : ": the signatures are right; nothing written\n");
        return kExitOk;
    }
    // When nothing was signed, the text goes out just as it was read.
    const FileContent text = signing.outcome == DcfSigning::Outcome::Signed
                                 ? signing.text.Content()
                                 : FileContent(read->document.Text());
    if (const FileProblem problem = WriteSigned(command, *read, text, out);
        problem != FileProblem::None) {
        // After a partial write the message must not claim that nothing was written.
        err << kProgram << ": cannot write " << FileText(target) << ": "
            << DescribeFileProblem(problem)
            << (problem == FileProblem::PartlyWritten ? "\n" : "; nothing was written\n");
        return kExitUsage;
    }
    if (toStandardOutput && !out) {
        return kExitOk; // nothing reached it: the failed stream is the run's one message
    }
    // The signed text itself is on stdout; the list of changes goes beside it.
    ListChanges(target, signing.changes, toStandardOutput ? err : out);
    return kExitOk;
}
