#pragma once

#include "dcf/DcfCheck.h"
#include "dcf/DcfDocument.h"
#include "dcf/DcfProfile.h"
#include "dcf/DcfSrdoCheck.h"

#include <filesystem>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>

// What kvx-crc-cli check prints of one file, as text lines or one JSON object. The network
// command prints each node's signatures with the same pieces.

/// How kvx-crc-cli check shows what it found.
enum class CheckFormat {
    /// A line per signature, for a person.
    Text,
    /// One JSON object with what a commissioning record states, for a build pipeline.
    Json,
};

/// What a check of one file found.
struct CheckFindings {
    std::filesystem::path file;
    const DcfProfile* profile = &SensorProfile();
    const DcfDocument* document = nullptr;
    /// The SHA-256 digest of the file's bytes, which the JSON output carries.
    std::string sha256;
    /// The node-ID given for $NODEID formulas, over the file's own.
    std::optional<int> givenNodeId;
    std::span<const DcfSignatureCheck> checks;
    DcfConfigurationValid configurationValid;
};

/// "srdo1    13FFsub1  stored 0x4A1E  computed 0x4A1E  ok", and the message after a colon.
std::string CheckLine(const DcfSignatureCheck& check);
/// The signature, its verdict and, for the sensor's, its parameters, as one JSON object.
nlohmann::ordered_json SignatureJson(const DcfSignatureCheck& check);

/// 13FEh as a JSON object: where it is, its value and whether it lets the device use its SRDOs.
nlohmann::ordered_json ConfigurationValidJson(const DcfConfigurationValid& valid);

/// A JSON document on one line, as check, network and plan print theirs: UTF-8 as it is, and the
/// bytes of a file's name or value that are not UTF-8 as U+FFFD, where nlohmann would throw.
template <typename Json> std::string JsonLine(const Json& document) {
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

/// The text shows 13FEh for the SRDOs of any device, where it tells whether they are used; the
/// JSON object always carries it.
void PrintCheck(const CheckFindings& findings, CheckFormat format, std::ostream& out);
