/*
 * Reads a file's bytes, parses them into a document and returns it with the stamp of that read,
 * throwing a translated Exception on failure.
 */
#include "DcfFileReading.h"

#include "WindowTexts.h"
#include "common/Exception.h"
#include "dcf/DcfFile.h"

ReadConfiguration ReadConfigurationFile(const std::filesystem::path& path,
                                        const DcfInterest& interest) {
    FileBytes file = ReadDcfFile(path);
    if (file.outcome != ReadOutcome::Read) {
        throw Exception(WindowText(Message::CannotRead)
                            .arg(PathText(path), FileProblemText(file.problem))
                            .toStdString());
    }
    // The bytes are moved out here; after this only the stamp of file is used.
    DcfDocument document(std::move(file.bytes), interest);
    if (!IsDeviceConfiguration(document)) {
        throw Exception(WindowText(Message::NotConfiguration).arg(PathText(path)).toStdString());
    }
    return {file.stamp, std::move(document)};
}
