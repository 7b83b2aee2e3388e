/*
 * Turns the results of a read-back or a write into lines in the chosen language, without talking
 * to the node. ReadBackLines and ConfirmationLines both put the identity first and walk the same
 * values, but one reports every value and ends in a verdict, while the other lists those that are
 * not equal to the file's. Missing values are replaced by a text of their own on the way, so that
 * each message still gets all its arguments.
 */
#include "DeviceReport.h"

#include "canopen/SdoAbortCode.h"
#include "dcf/DcfEntries.h"
#include "signature/NumberText.h"

#include <algorithm>

namespace {

// A missing value becomes the NoValue text, so that a gap cannot be taken for a 0.
std::string Shown(const std::optional<std::uint64_t>& value, std::size_t width, Language language) {
    return value ? ValueText(*value, width) : std::string(Text(Message::NoValue, language));
}

std::string Shown(const std::optional<std::uint16_t>& signature, Language language) {
    return signature ? SignatureText(*signature) : std::string(Text(Message::NoValue, language));
}

/// The abort in words and its code, without the node and entry the line already names.
std::string AbortText(const SdoFailure& failure, Language language) {
    return SdoAbortWords(failure.abortCode, language) + " (" + SdoAbortCodeText(failure.abortCode) +
           ")";
}

// For the device's checks, both the stored and the computed signature come from values the device
// gave, not from the file.
std::string SignatureLine(const DcfSignatureCheck& check, Language language) {
    return Say(Message::ReadBackSignature, language,
               {check.name, EntryName(check.entry), Shown(check.stored, language),
                Shown(check.computed, language), VerdictWords(check.verdict, language)});
}

/// The signatures the device will refuse at its start, ", " between; empty where none.
std::string RefusedSignatures(const DeviceReadBack& readBack) {
    std::string names;
    for (const DcfSignatureCheck& check : readBack.deviceChecks) {
        if (!SignatureRight(check)) {
            names += (names.empty() ? "" : ", ") + check.name;
        }
    }
    return names;
}

} // namespace

std::string IdentityLine(std::span<const ReadBackValue> identity, Language language) {
    std::vector<std::string> shown;
    for (const ReadBackValue& value : identity) {
        shown.push_back(Shown(value.device, value.width, language));
    }
    // The message takes four values. A shorter identity, an empty one too, is filled up here so
    // that the four indexes below exist.
    shown.resize(4, std::string(Text(Message::NoValue, language)));
    return Say(Message::ReadBackIdentity, language, {shown[0], shown[1], shown[2], shown[3]});
}

std::string ReadBackLine(const ReadBackValue& value, Language language) {
    const std::string entry = EntryName(value.entry);
    const std::string file = Shown(value.file, value.width, language);
    // Equal and Different both mean that the device gave a value, which is what allows
    // *value.device below. NotReadable leaves the switch for the other message.
    switch (value.State()) {
    case ReadBackState::Equal:
    case ReadBackState::Different:
        return Say(Message::ReadBackLine, language,
                   {entry, file, ValueText(*value.device, value.width),
                    Text(value.State() == ReadBackState::Equal ? Message::ReadBackEqual
                                                               : Message::ReadBackDifferent,
                         language)});
    case ReadBackState::NotReadable:
        break;
    }
    // A value that was never asked for has neither a device value nor a failure; its reason is
    // then an empty text.
    return Say(Message::ReadBackUnreadLine, language,
               {entry, file,
                Say(Message::ReadBackNotReadable, language,
                    {value.failure ? AbortText(*value.failure, language) : ""})});
}

std::vector<std::string> ReadBackLines(const DeviceReadBack& readBack, Language language) {
    std::vector<std::string> lines{IdentityLine(readBack.identity, language)};
    // Empty when vendor-ID and product code fit, so the line appears only where they differ or one
    // of them is missing.
    if (const std::string refusal = IdentityRefusal(readBack, language); !refusal.empty()) {
        lines.push_back(refusal);
    }
    for (const ReadBackValue& value : readBack.values) {
        lines.push_back(ReadBackLine(value, language));
    }
    for (const DcfSignatureCheck& check : readBack.deviceChecks) {
        lines.push_back(SignatureLine(check, language));
    }
    // This depends on the device's own values alone: a device with another configuration whose
    // signatures fit it gets no such line, yet the verdict below still says that it differs from
    // the file.
    if (const std::string refused = RefusedSignatures(readBack); !refused.empty()) {
        lines.push_back(Say(Message::DeviceWillRefuse, language, {refused}));
    }
    lines.push_back(
        Say(readBack.HoldsFile() ? Message::DeviceHoldsFile : Message::DeviceDiffersFromFile,
            language));
    return lines;
}

std::vector<std::string> ConfirmationLines(int node, const DeviceReadBack& readBack,
                                           std::size_t writes, Language language) {
    std::vector<std::string> lines{Say(
        Message::WriteConfirm, language,
        {std::to_string(node), IdentityLine(readBack.identity, language), std::to_string(writes)})};
    for (const ReadBackValue& value : readBack.values) {
        // Unread values are listed too, with the NoValue text as their present value, since
        // nothing shows that they are already right. The number of these lines need not match
        // writes, which the caller gives.
        if (value.State() != ReadBackState::Equal) {
            lines.push_back(Say(Message::WriteChange, language,
                                {EntryName(value.entry), Shown(value.device, value.width, language),
                                 Shown(value.file, value.width, language)}));
        }
    }
    return lines;
}

std::string WriteResultText(const DeviceWriteResult& result, std::span<const PlannedWrite> plan,
                            Language language) {
    // The second test keeps plan[result.written] below in range. WritePlan leaves the loop before
    // it counts a refused write, so its refusals always have written below the plan's size.
    if (!result.refusal || result.written >= plan.size()) {
        return Say(Message::WriteAllTaken, language, {std::to_string(result.written)});
    }
    // The count of writes taken is also the index of the refused one: after 3 of 52, the message
    // names write 4, whose entry is plan[3].
    return Say(Message::WriteStopped, language,
               {std::to_string(result.written + 1), std::to_string(plan.size()),
                EntryName(plan[result.written].entry), AbortText(*result.refusal, language),
                std::to_string(result.written)});
}
