#pragma once

#include "DcfDocument.h"
#include "files/SafeFile.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Configuration files on disk: read whole or piece by piece, with a size limit and the digest;
// written back safely over the file that was read; and a network's files listed from folders. The
// command line and the window both read and write them through here.

/// Whether a file of this name is a device configuration file or data sheet: .dcf or .eds, in
/// any case.
bool IsDcfFileName(const std::filesystem::path& path);

/// A file of a network, and whether a folder held it rather than the user naming it.
struct NetworkFile {
    /// Where it is read: as given, or for a symbolic link in a folder the file the link names.
    std::filesystem::path path;
    bool inFolder = false;
};

/// A folder entry with a configuration file's name that is not read: NetworkLinkToNothing,
/// NetworkNotRegular or NetworkAppleDouble, each with the entry as its %1.
struct NetworkFileNote {
    std::filesystem::path path;
    Message message;
};

/// What stops a network's files from being read as one.
struct NetworkFilesProblem {
    /// The folder that cannot be listed, or the file as given first.
    std::filesystem::path path;
    /// Why the folder cannot be listed; None where a file is given twice.
    FileProblem folderProblem = FileProblem::None;
    /// The same file given again (NetworkSameFile's %2); empty for a folder.
    std::filesystem::path again;
};

struct NetworkFileList {
    std::vector<NetworkFile> files;
    std::vector<NetworkFileNote> notes;
    /// When set, the files are not to be read.
    std::optional<NetworkFilesProblem> problem;
};

/// The files of a network: each operand that is no folder as given, and the configuration files
/// of each folder in name order (not those of its subfolders). A file given twice, under any name,
/// is a problem rather than two nodes.
NetworkFileList NetworkFiles(std::span<const std::filesystem::path> operands);

/// Whether the operands are a network rather than one file: several of them, or a folder.
bool IsNetwork(std::span<const std::filesystem::path> operands);

/// Larger than any device configuration file; a bigger file is not one.
inline constexpr std::size_t kDcfSizeLimit = 64 * 1024 * 1024;

/// The whole file, with what the read saw of it to notice a later writer; its problem says why
/// it was not read (missing, not a regular file, over the limit, ...).
FileBytes ReadDcfFile(const std::filesystem::path& path);

/// A file read for its kept sections only, and what the read saw of it.
struct DcfFileSections {
    /// The outcome, problem and stamp of the read; never any bytes.
    FileBytes file;
    /// Present when the file was read.
    std::optional<DcfDocument> document;
    /// The SHA-256 digest of the bytes read, in lower-case hexadecimal, which identifies the file
    /// in a record; empty when the file was not read or the digest not asked for.
    std::string sha256;
};

/// Whether a read also takes the digest of the file's bytes, which costs several times the read.
enum class DcfDigest { None, Sha256 };

/// Reads the file piece by piece into a document of the sections of interest, so that checking
/// a file of any size takes little memory. Where the file repeats a section that is not kept, it
/// is read a second time to find where that section first stood; a file that changed meanwhile
/// is refused (Changed).
DcfFileSections ReadDcfFileSections(const std::filesystem::path& path,
                                    const DcfInterest& interest = SignatureInterest(),
                                    DcfDigest digest = DcfDigest::None);

/// Permissions of a configuration file that a write creates, where nothing else says.
inline constexpr std::filesystem::perms kNewDcfPermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::others_read;

/// Replaces the content of the file the caller read as read: at once where the folder and the
/// file's owner allow it (a new file beside it, renamed over it, with its owner, group and
/// permissions), else in place. Refused (Changed) when the file no longer holds what was read;
/// a symbolic link or a file with a second name is never written through. Nothing beside the
/// file is removed. On any problem but PartlyWritten the file is as it was.
FileProblem WriteDcfFile(const std::filesystem::path& path, const FileContent& text,
                         const FileAsRead& read);

/// Writes a file the user named as the output: a new one with the permissions created, or
/// replacing one of the user's own; someone else's file is refused (OtherOwner).
FileProblem WriteDcfOutput(const std::filesystem::path& path, const FileContent& text,
                           std::filesystem::perms created);
