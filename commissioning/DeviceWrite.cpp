#include "DeviceWrite.h"

#include "signature/NumberText.h"

#include <algorithm>

std::string IdentityRefusal(std::span<const ReadBackValue> identity, Language language) {
    const auto fits = [](const ReadBackValue& value) {
        return value.State() == ReadBackState::Equal;
    };
    if (identity.size() >= 2 && fits(identity[0]) && fits(identity[1])) {
        return {};
    }
    const auto text = [&](const std::optional<std::uint64_t>& value) {
        return value ? ValueText(*value, 4) : std::string(Text(Message::NoValue, language));
    };
    if (identity.size() < 2) {
        return Say(Message::IdentityUnread, language);
    }
    if (!identity[0].file || !identity[1].file) {
        return Say(Message::IdentityNotInFile, language);
    }
    if (!identity[0].device || !identity[1].device) {
        return Say(Message::IdentityUnread, language);
    }
    return Say(Message::IdentityDiffers, language,
               {text(identity[0].device), text(identity[1].device), text(identity[0].file),
                text(identity[1].file)});
}

DeviceWriteResult WritePlan(NodeAccess& node, std::span<const PlannedWrite> plan) {
    node.Command(NmtCommand::EnterPreOperational);
    DeviceWriteResult result;
    for (const PlannedWrite& write : plan) {
        result.refusal = node.Write(write.entry, write.value, write.size);
        if (result.refusal) {
            break;
        }
        ++result.written;
    }
    return result;
}

std::optional<SdoFailure> StoreConfiguration(NodeAccess& node) {
    return node.Write({ObjectIndex::kStoreParameters, SubIndex::kStoreAll}, kStoreCommand,
                      sizeof(kStoreCommand));
}

bool ResetNode(NodeAccess& node, std::chrono::milliseconds within) {
    node.Command(NmtCommand::ResetNode);
    return node.AwaitBootUp(within);
}

std::vector<ReadBackValue> Changes(const DeviceReadBack& readBack) {
    std::vector<ReadBackValue> changes;
    std::ranges::copy_if(readBack.values, std::back_inserter(changes),
                         [](const ReadBackValue& v) { return v.State() != ReadBackState::Equal; });
    return changes;
}
