/*
 * Judges whether a device is the one its file describes, and sends the commands and writes that
 * configure it. WritePlan does not ask IdentityRefusal itself, so the caller must do so first, and
 * must also call StoreConfiguration and ResetNode in their turn.
 */
#include "DeviceWrite.h"

std::string IdentityRefusal(const DeviceReadBack& readBack, Language language) {
    if (readBack.IdentityFits()) {
        return {};
    }
    const std::vector<ReadBackValue>& identity = readBack.identity;
    if (identity.size() >= 2 && (!identity[0].file || !identity[1].file)) {
        return Say(Message::IdentityNotInFile, language);
    }
    if (identity.size() < 2 || !identity[0].device || !identity[1].device) {
        return Say(Message::IdentityUnread, language);
    }
    // The two tests above leave all four values filled, so both lambdas may dereference them.
    const auto device = [&](std::size_t at) {
        return ValueText(*identity[at].device, identity[at].width);
    };
    const auto file = [&](std::size_t at) {
        return ValueText(*identity[at].file, identity[at].width);
    };
    return Say(Message::IdentityDiffers, language, {device(0), device(1), file(0), file(1)});
}

DeviceWriteResult WritePlan(NodeAccess& node, std::span<const PlannedWrite> plan) {
    node.Command(NmtCommand::EnterPreOperational);
    DeviceWriteResult result;
    for (const PlannedWrite& write : plan) {
        // Assigned anew for each write, so it is empty after a plan that ran through. An empty
        // plan gives 0 written and no refusal.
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
