#include "Nmt.h"

namespace {

/// Where the command and the node-ID stand in an NMT frame, and its length.
constexpr std::size_t kNmtCommandByte = 0;
constexpr std::size_t kNmtNodeByte = 1;
constexpr std::uint8_t kNmtLength = 2;
/// A boot-up message: one byte, the state "boot-up".
constexpr std::uint8_t kBootUpLength = 1;
constexpr std::uint8_t kBootUpState = 0x00;

} // namespace

CanFrame NmtFrame(NmtCommand command, NodeId node) {
    CanFrame frame{CobId::kNmt, kNmtLength, {}};
    frame.data[kNmtCommandByte] = static_cast<std::uint8_t>(command);
    frame.data[kNmtNodeByte] = node.Value();
    return frame;
}

bool IsBootUp(const CanFrame& frame, NodeId node) {
    return frame.id == CobId::ErrorControl(node.Value()) && frame.length == kBootUpLength &&
           frame.data[0] == kBootUpState;
}
