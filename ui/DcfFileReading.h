#pragma once

#include "dcf/DcfCheck.h"
#include "dcf/DcfDocument.h"
#include "files/SafeFile.h"

#include <filesystem>

// How the window reads a configuration file, with what goes wrong as an Exception in the window's
// language; the open file, the records and the network view share it.

/// A configuration file as read, and which file the read saw.
struct ReadConfiguration {
    FileStamp stamp;
    DcfDocument document;
};

/// Reads a device configuration file, keeping the sections of interest; raises Exception, in the
/// window's language, when it cannot be read or is none.
ReadConfiguration ReadConfigurationFile(const std::filesystem::path& path,
                                        const DcfInterest& interest = SignatureInterest());
