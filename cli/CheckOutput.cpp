#include "CheckOutput.h"

#include "CommandLine.h"
#include "FileNameText.h"
#include "JsonText.h"
#include "dcf/DcfDeviceFacts.h"
#include "dcf/DcfEntries.h"
#include "signature/NumberText.h"
#include "signature/SrdoRecord.h"

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

std::string SignatureOrNone(const std::optional<std::uint16_t>& signature) {
    return signature ? SignatureText(*signature) : "none";
}

std::string JsonSignature(const std::optional<std::uint16_t>& signature) {
    return signature ? Quoted(SignatureText(*signature)) : "null";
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

/// {"VendorName":"Ombrix GmbH",...}: the keys as the file gives them.
std::string FactsJson(const std::vector<DcfFact>& facts) {
    std::string json = "{";
    for (const DcfFact& fact : facts) {
        json += (&fact == &facts.front() ? "" : ",") + Quoted(std::string(fact.key)) + ":" +
                Quoted(fact.value);
    }
    return json + "}";
}

/// Each parameter a signature of the sensor covers, with its value where the file gives one.
std::string ParametersJson(const DcfSignatureCheck& check) {
    std::string json = "[";
    for (std::size_t i = 0; i < check.layout->fields.size(); ++i) {
        const FieldRule& field = check.layout->fields[i];
        const auto& value = i < check.values.size() ? check.values[i] : std::nullopt;
        json += std::string(i == 0 ? "" : ",") + R"({"name":)" + Quoted(std::string(field.name)) +
                R"(,"object":)" + Quoted(ObjectText(field.entry)) + R"(,"sub":)" +
                std::to_string(field.entry.sub) + R"(,"value":)" +
                (value ? Quoted(HexText(*value)) : "null") + "}";
    }
    return json + "]";
}

/// What a commissioning record states of the file, for a build pipeline: the tool, the file and
/// its digest, the device and its node, each signature with its parameters and verdict, 13FEh.
std::string CheckJson(const CheckFindings& findings) {
    const DcfDeviceFacts facts = ReadDeviceFacts(*findings.document);
    const std::optional<int> nodeId = DcfNodeId(*findings.document, findings.givenNodeId);
    std::string json = R"({"file":)" + Quoted(FileName(findings.file)) + R"(,"tool":)" +
                       Quoted(std::string(kProgram) + " " + KVX_VERSION) + R"(,"sha256":)" +
                       Quoted(findings.sha256) + R"(,"device":)" + FactsJson(facts.device) +
                       R"(,"node":)" + FactsJson(facts.commissioning) + R"(,"nodeId":)" +
                       (nodeId ? std::to_string(*nodeId) : "null") + R"(,"signatures":[)";
    for (const DcfSignatureCheck& check : findings.checks) {
        json += (&check == &findings.checks.front() ? "" : ",") + SignatureJson(check);
    }
    return json + R"(],"configurationValid":)" +
           ConfigurationValidJson(findings.configurationValid) + "}";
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

std::string ConfigurationValidJson(const DcfConfigurationValid& valid) {
    return R"({"object":)" + Quoted(ObjectText(Srdo::kConfigurationValidEntry)) + R"(,"sub":)" +
           std::to_string(Srdo::kConfigurationValidEntry.sub) + R"(,"value":)" +
           (valid.value ? Quoted(ConfigurationValidText(*valid.value)) : "null") + R"(,"valid":)" +
           (valid.Valid() ? "true" : "false") + "}";
}

std::string SignatureJson(const DcfSignatureCheck& check) {
    return R"({"name":)" + Quoted(check.name) + R"(,"object":)" + Quoted(ObjectText(check.entry)) +
           R"(,"sub":)" + std::to_string(check.entry.sub) + R"(,"stored":)" +
           JsonSignature(check.stored) + R"(,"computed":)" + JsonSignature(check.computed) +
           R"(,"status":)" + Quoted(VerdictName(check.verdict)) + R"(,"message":)" +
           (check.message.empty() ? "null" : Quoted(check.message)) +
           (check.layout != nullptr ? R"(,"parameters":)" + ParametersJson(check) : "") + "}";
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
        out << CheckJson(findings) << '\n';
    } else {
        PrintText(findings, out);
    }
}
