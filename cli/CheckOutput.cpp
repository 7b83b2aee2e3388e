#include "CheckOutput.h"

#include "CommandLine.h"
#include "FileNameText.h"
#include "Utf8.h"
#include "dcf/DcfDeviceFacts.h"
#include "dcf/DcfEntries.h"
#include "signature/NumberText.h"
#include "signature/SrdoRecord.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

namespace {

using nlohmann::ordered_json;

std::string SignatureOrNone(const std::optional<std::uint16_t>& signature) {
    return signature ? SignatureText(*signature) : "none";
}

/// A signature as text, null where there is none.
ordered_json JsonSignature(const std::optional<std::uint16_t>& signature) {
    return signature ? ordered_json(SignatureText(*signature)) : ordered_json();
}

/// "13FE", as the JSON output names an object.
std::string ObjectText(const ObjectEntry& entry) {
    return HexText(entry.index, 4).substr(2);
}

/// 13FEh's value in hexadecimal; a negative one, which no UNSIGNED8 holds, as written.
std::string ConfigurationValidText(std::int64_t value) {
    return value < 0 ? std::to_string(value) : HexText(value, 2);
}

/// What 13FEh says, on a line of its own after the SRDOs.
std::string ConfigurationValidLine(const DcfConfigurationValid& valid) {
    std::string line = EntryName(Srdo::kConfigurationValidEntry) + " (configuration valid): ";
    if (!valid.value) {
        return line + "none given";
    }
    line += ConfigurationValidText(*valid.value);
    return valid.Valid() ? line + ", valid"
                         : line + ", not valid: a device uses its SRDOs only once it holds " +
                               HexText(Srdo::kConfigurationValid, 2);
}

/// Text of the file or its name as UTF-8: each malformed sequence becomes one U+FFFD, as the
/// records kept so far have it (the JSON writer's own replacement takes each byte apart).
std::string ValidUtf8(std::string_view text) {
    return ToUtf8(ToUtf16(text));
}

/// {"VendorName":"Ombrix GmbH",...}: the keys as the file gives them.
ordered_json FactsJson(const std::vector<DcfFact>& facts) {
    ordered_json json = ordered_json::object();
    for (const DcfFact& fact : facts) {
        json[ValidUtf8(fact.key)] = ValidUtf8(fact.value);
    }
    return json;
}

/// Each parameter a signature of the sensor covers, with its value where the file gives one.
ordered_json ParametersJson(const DcfSignatureCheck& check) {
    ordered_json json = ordered_json::array();
    for (std::size_t i = 0; i < check.layout->fields.size(); ++i) {
        const FieldRule& field = check.layout->fields[i];
        const auto& value = i < check.values.size() ? check.values[i] : std::nullopt;
        json.push_back({{"name", field.name},
                        {"object", ObjectText(field.entry)},
                        {"sub", field.entry.sub},
                        {"value", value ? ordered_json(HexText(*value)) : ordered_json()}});
    }
    return json;
}

/// What a commissioning record states of the file, for a build pipeline: the tool, the file and
/// its digest, the device and its node, each signature with its parameters and verdict, 13FEh.
ordered_json CheckJson(const CheckFindings& findings) {
    const DcfDeviceFacts facts = ReadDeviceFacts(*findings.document);
    const std::optional<int> nodeId = DcfNodeId(*findings.document, findings.givenNodeId);
    ordered_json signatures = ordered_json::array();
    std::ranges::transform(findings.checks, std::back_inserter(signatures), SignatureJson);
    return {{"file", ValidUtf8(FileName(findings.file))},
            {"tool", std::string(kProgram) + " " + KVX_VERSION},
            {"sha256", findings.sha256},
            {"device", FactsJson(facts.device)},
            {"node", FactsJson(facts.commissioning)},
            {"nodeId", nodeId ? ordered_json(*nodeId) : ordered_json()},
            {"signatures", std::move(signatures)},
            {"configurationValid", ConfigurationValidJson(findings.configurationValid)}};
}

/// nlohmann writes five control characters short ("\n"); check --json writes every one as
/// "\u000a", as the batch's answers do: a commissioning record is kept and compared by its bytes,
/// which stay as they were. The dumped document with its short escapes made long.
std::string LongControlEscapes(std::string_view dumped) {
    static constexpr std::string_view kShort = "bfnrt";
    static constexpr std::array<std::string_view, kShort.size()> kLong{"u0008", "u000c", "u000a",
                                                                       "u000d", "u0009"};
    std::string text;
    text.reserve(dumped.size());
    for (std::size_t at = 0; at < dumped.size(); ++at) {
        text += dumped[at];
        // Outside its strings a JSON text holds no backslash; inside, each starts one escape.
        if (dumped[at] == '\\') {
            const std::size_t shortForm = kShort.find(dumped[++at]);
            text += shortForm == std::string_view::npos ? dumped.substr(at, 1) : kLong[shortForm];
        }
    }
    return text;
}

void PrintText(const CheckFindings& findings, std::ostream& out) {
    const std::span<const DcfSignatureCheck> checks = findings.checks;
    out << FileText(findings.file) << '\n';
    for (const DcfSignatureCheck& check : checks) {
        out << "  " << CheckLine(check) << '\n';
    }
    if (checks.empty()) {
        out << "  the file configures no SRDO\n";
    }
    const auto otherSrdo = [](const DcfSignatureCheck& check) {
        return check.otherDevice && check.entry.index == ObjectIndex::kSrdoSignatures;
    };
    const std::string_view suggested = findings.profile->profileForOtherDevices;
    if (!suggested.empty() && std::ranges::any_of(checks, otherSrdo)) {
        out << "  another CANopen Safety device's file? --profile " << suggested
            << " checks its SRDOs\n";
    }
    // The SRDOs of any device: whether the device is told to use them is worth knowing beside.
    if (findings.profile->reportsConfigurationValid) {
        out << "  " << ConfigurationValidLine(findings.configurationValid) << '\n';
    }
}

} // namespace

ordered_json ConfigurationValidJson(const DcfConfigurationValid& valid) {
    return {{"object", ObjectText(Srdo::kConfigurationValidEntry)},
            {"sub", Srdo::kConfigurationValidEntry.sub},
            {"value",
             valid.value ? ordered_json(ConfigurationValidText(*valid.value)) : ordered_json()},
            {"valid", valid.Valid()}};
}

ordered_json SignatureJson(const DcfSignatureCheck& check) {
    ordered_json json{
        {"name", check.name},
        {"object", ObjectText(check.entry)},
        {"sub", check.entry.sub},
        {"stored", JsonSignature(check.stored)},
        {"computed", JsonSignature(check.computed)},
        {"status", VerdictName(check.verdict)},
        {"message", check.message.empty() ? ordered_json() : ordered_json(check.message)}};
    if (check.layout != nullptr) {
        json["parameters"] = ParametersJson(check);
    }
    return json;
}

std::string CheckLine(const DcfSignatureCheck& check) {
    std::string name(check.name);
    name.resize(9, ' ');
    std::string line = name + EntryName(check.entry) + "  stored " + SignatureOrNone(check.stored) +
                       "  computed " + SignatureOrNone(check.computed) + "  " +
                       std::string(VerdictName(check.verdict));
    return check.message.empty() ? line : line + ": " + check.message;
}

void PrintCheck(const CheckFindings& findings, CheckFormat format, std::ostream& out) {
    if (format == CheckFormat::Json) {
        out << LongControlEscapes(JsonLine(CheckJson(findings))) << '\n';
    } else {
        PrintText(findings, out);
    }
}
