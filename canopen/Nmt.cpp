#include "Nmt.h"

namespace {

/// Where the command and the node-ID stand in an NMT frame, and its length.
constexpr std::size_t kNmtCommandByte = 0;
constexpr std::size_t kNmtNodeByte = 1;
constexpr std::uint8_t kNmtLength = 2;

} // namespace

CanFrame NmtFrame(NmtCommand command, NodeId node) {
    CanFrame frame{CobId::kNmt, kNmtLength, {}};
    frame.data[kNmtCommandByte] = static_cast<std::uint8_t>(command);
    frame.data[kNmtNodeByte] = node.Value();
    return frame;
}
