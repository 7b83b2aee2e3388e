#include "canopen/Nmt.h"

#include <gtest/gtest.h>

TEST(NmtFrame, EachCommand_IsItsByteAndTheNodeOnCobIdZero) {
    const struct {
        NmtCommand command;
        std::uint8_t byte;
    } commands[] = {
        {NmtCommand::Start, 0x01},
        {NmtCommand::Stop, 0x02},
        {NmtCommand::EnterPreOperational, 0x80},
        {NmtCommand::ResetNode, 0x81},
        {NmtCommand::ResetCommunication, 0x82},
    };
    for (const auto& [command, byte] : commands) {
        const CanFrame frame = NmtFrame(command, *NodeId::Of(127));
        EXPECT_EQ(frame, (CanFrame{0x000, 2, {byte, 127}})) << int{byte};
    }
}

TEST(NodeId, OutsideOneTo127_IsNone) {
    const struct {
        int value;
        bool nodeId;
    } values[] = {
        {0, false}, {1, true}, {127, true}, {128, false}, {-1, false}, {256 + 5, false},
    };
    for (const auto& [value, nodeId] : values) {
        const std::optional<NodeId> id = NodeId::Of(value);
        ASSERT_EQ(id.has_value(), nodeId) << value;
        if (id) {
            EXPECT_EQ(id->Value(), value);
        }
    }
}
