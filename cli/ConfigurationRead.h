#pragma once

#include "dcf/DcfCheck.h"
#include "files/SafeFile.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>

// How the commands on configuration files read them: what they hold of a file, and what they say
// on stderr where a file is no configuration file or gives something twice.

/// A configuration file as read, and which file the read saw.
struct ReadFile {
    FileStamp stamp;
    DcfDocument document;
    /// The SHA-256 digest of the file's bytes, where it was read in pieces to be checked.
    std::string sha256;

    FileAsRead AsRead() const { return {stamp, document.Text()}; }
};

/// How much of a file a command holds: the whole text to sign it, the kept sections to check it,
/// and their digest too for a record's facts.
enum class Holding { WholeText, KeptSections, KeptSectionsAndDigest };

/// The file with the sections of interest, when it is a device configuration file; else nothing,
/// and stderr says why. What it gives twice is a warning there.
std::optional<ReadFile> ReadConfiguration(const std::filesystem::path& path,
                                          const DcfInterest& interest, Holding holding,
                                          std::ostream& err);

/// Every signature right; with requireAll, also none absent and at least one checked.
bool AllRight(std::span<const DcfSignatureCheck> checks, bool requireAll);
