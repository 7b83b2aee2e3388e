#include "DcfFile.h"

#include "common/Sha256.h"

#include <algorithm>
#include <system_error>

bool IsDcfFileName(const std::filesystem::path& path) {
    std::string extension;
    for (const char8_t c : path.extension().u8string()) {
        extension +=
            c >= u8'A' && c <= u8'Z' ? static_cast<char>(c - u8'A' + u8'a') : static_cast<char>(c);
    }
    return extension == ".dcf" || extension == ".eds";
}

namespace {

/// A file of the network, with the name it was given or found by, for a message.
struct ListedFile {
    NetworkFile file;
    std::filesystem::path given;
};

/// Why a folder cannot be listed, in the words of a file that cannot be read.
FileProblem FolderProblemOf(const std::error_code& error) {
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return FileProblem::PermissionDenied;
    }
    return error == std::errc::no_such_file_or_directory ? FileProblem::Missing
                                                         : FileProblem::Failed;
}

/// macOS keeps a file's metadata beside it on a foreign file system as "._" and its name: no
/// configuration file, though its name ends as one.
bool IsAppleDouble(const std::filesystem::path& path) {
    return path.filename().u8string().starts_with(u8"._");
}

/// Adds the folder entry to the files, or a note on why it is not read.
void TakeEntry(const std::filesystem::directory_entry& entry, std::vector<ListedFile>& files,
               std::vector<NetworkFileNote>& notes) {
    std::error_code error;
    if (IsAppleDouble(entry.path())) {
        notes.push_back({entry.path(), Message::NetworkAppleDouble});
    } else if (!entry.is_symlink(error)) {
        if (entry.is_regular_file(error)) {
            files.push_back({{entry.path(), true}, entry.path()});
        } else {
            notes.push_back({entry.path(), Message::NetworkNotRegular});
        }
    } else {
        // ReadRegularFile opens nothing through a symbolic link (one planted in a shared folder
        // could hand it any file), so it would refuse the link's own path. canonical() resolves
        // the link once, to a path with no link left in it; the read then still checks the file
        // there itself (regular, one name) and refuses whatever link is put in its place.
        const std::filesystem::path target = std::filesystem::canonical(entry.path(), error);
        if (error) {
            notes.push_back({entry.path(), Message::NetworkLinkToNothing});
        } else if (!std::filesystem::is_regular_file(
                       std::filesystem::symlink_status(target, error))) {
            notes.push_back({entry.path(), Message::NetworkNotRegular});
        } else {
            files.push_back({{target, true}, entry.path()});
        }
    }
}

/// Adds the folder's configuration files in name order; the error when it cannot be listed.
std::error_code ListFolder(const std::filesystem::path& folder, std::vector<ListedFile>& files,
                           std::vector<NetworkFileNote>& notes) {
    std::error_code error;
    std::vector<std::filesystem::directory_entry> entries;
    for (std::filesystem::directory_iterator entry(folder, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (IsDcfFileName(entry->path())) {
            entries.push_back(*entry);
        }
    }
    if (error) {
        return error;
    }
    std::sort(entries.begin(), entries.end());
    for (const std::filesystem::directory_entry& entry : entries) {
        TakeEntry(entry, files, notes);
    }
    return {};
}

/// The first file given again under any name (a second spelling, a link): read twice, it would be
/// two nodes with one node-ID.
std::optional<NetworkFilesProblem> GivenTwice(std::span<const ListedFile> files) {
    for (std::size_t later = 1; later < files.size(); ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            std::error_code unknown;
            if (std::filesystem::equivalent(files[earlier].file.path, files[later].file.path,
                                            unknown)) {
                return NetworkFilesProblem{files[earlier].given, FileProblem::None,
                                           files[later].given};
            }
        }
    }
    return std::nullopt;
}

} // namespace

NetworkFileList NetworkFiles(std::span<const std::filesystem::path> operands) {
    NetworkFileList list;
    std::vector<ListedFile> listed;
    for (const std::filesystem::path& operand : operands) {
        std::error_code notFolder;
        if (!std::filesystem::is_directory(operand, notFolder)) {
            listed.push_back({{operand, false}, operand});
            continue;
        }
        if (const std::error_code unlisted = ListFolder(operand, listed, list.notes)) {
            list.problem = NetworkFilesProblem{operand, FolderProblemOf(unlisted), {}};
            return list;
        }
    }
    list.problem = GivenTwice(listed);
    for (ListedFile& file : listed) {
        list.files.push_back(std::move(file.file));
    }
    return list;
}

bool IsNetwork(std::span<const std::filesystem::path> operands) {
    std::error_code notFolder;
    return operands.size() > 1 ||
           (operands.size() == 1 && std::filesystem::is_directory(operands.front(), notFolder));
}

FileBytes ReadDcfFile(const std::filesystem::path& path) {
    return ReadRegularFile(path, kDcfSizeLimit);
}

DcfFileSections ReadDcfFileSections(const std::filesystem::path& path, const DcfInterest& interest,
                                    DcfDigest digest) {
    DcfDocument::PieceReader reader(interest);
    Sha256 sha256;
    DcfFileSections read;
    read.file = ReadRegularFileInPieces(path, kDcfSizeLimit, [&](std::string_view piece) {
        reader.Feed(piece);
        if (digest == DcfDigest::Sha256) {
            sha256.Feed(piece);
        }
    });
    if (read.file.outcome != ReadOutcome::Read) {
        return read;
    }
    if (digest == DcfDigest::Sha256) {
        read.sha256 = sha256.HexDigest();
    }
    if (reader.Finish()) {
        const FileBytes again = ReadRegularFileInPieces(
            path, kDcfSizeLimit, [&reader](std::string_view piece) { reader.FeedAgain(piece); });
        if (again.outcome != ReadOutcome::Read || again.stamp != read.file.stamp) {
            read.file = {ReadOutcome::Refused, {}, FileProblem::Changed, {}};
            return read;
        }
    }
    read.document.emplace(reader.Document());
    return read;
}

// Stale temporary files are the settings file's concern: in a folder of configuration files, a
// name that looks like one may be the user's own.

FileProblem WriteDcfFile(const std::filesystem::path& path, const FileContent& text,
                         const FileAsRead& read) {
    WriteRules rules;
    rules.created = kNewDcfPermissions;
    rules.read = read;
    rules.removeStaleTemporaries = false;
    return ReplaceFileContent(path, text, rules);
}

FileProblem WriteDcfOutput(const std::filesystem::path& path, const FileContent& text,
                           std::filesystem::perms created) {
    WriteRules rules;
    rules.created = created;
    rules.removeStaleTemporaries = false;
    rules.ownFileOnly = true;
    return ReplaceFileContent(path, text, rules);
}
