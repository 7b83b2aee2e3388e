#include "canopen/NodeAccess.h"

#include "canopen/SdoAbortCode.h"
#include "support/SdoServerModel.h"

#include <chrono>
#include <deque>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

constexpr int kServerNode = 9;

/// A bus in memory: the server model answers each request at once; a flood puts an unrelated
/// frame before every answer, and forever after.
class ModelBus final : public CanBus {
public:
    sdo_server_model::Server server{kServerNode};
    std::deque<CanFrame> waiting;
    std::vector<CanFrame> sent;
    bool flood = false;
    int discards = 0;

    void Send(const CanFrame& frame) override {
        sent.push_back(frame);
        sdo_server_model::Frame request{frame.id, frame.length, frame.data};
        if (const auto answer = server.Answer(request)) {
            waiting.push_back({answer->id, answer->length, answer->data});
        }
    }

    void DiscardReceived() override {
        ++discards;
        waiting.clear();
    }

    std::optional<CanFrame> Receive(std::chrono::milliseconds) override {
        if (flood) {
            return CanFrame{CobId::SdoToClient(kServerNode + 1), 8, {0x43, 0x18, 0x10, 0x01}};
        }
        if (waiting.empty()) {
            return std::nullopt;
        }
        const CanFrame frame = waiting.front();
        waiting.pop_front();
        return frame;
    }
};

class NodeAccessTest : public testing::Test {
protected:
    ModelBus bus;
    NodeAccess node{bus, *NodeId::Of(kServerNode), 50ms};
};

TEST_F(NodeAccessTest, ReadAndWrite_ThroughTheServer) {
    bus.server.objects[{0x1301, 2}] = {0x19, 0x00};
    const SdoRead read = node.Read({0x1301, 2});
    ASSERT_FALSE(read.failure);
    EXPECT_EQ(LittleEndianValue(read.data), 0x19u);

    EXPECT_FALSE(node.Write({0x1301, 2}, 0x1234, 2));
    EXPECT_EQ(bus.server.objects[(sdo_server_model::Entry{0x1301, 2})],
              (std::vector<std::uint8_t>{0x34, 0x12}));
}

TEST_F(NodeAccessTest, AFloodOfOtherFrames_EndsWithTheTimeoutAndItsAbort) {
    bus.flood = true;
    const auto start = std::chrono::steady_clock::now();
    const SdoRead read = node.Read({0x1018, 1});
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    ASSERT_TRUE(read.failure);
    EXPECT_EQ(read.failure->abortCode, SdoAbort::kTimeout);
    EXPECT_FALSE(read.failure->byServer);
    EXPECT_EQ(bus.sent.back().data[0], 0x80) << "the abort goes out";
}

TEST_F(NodeAccessTest, FramesReceivedBeforeTheRequest_AreDropped) {
    bus.server.objects[{0x1018, 1}] = {0xA7, 0x04, 0, 0};
    bus.waiting.push_back({CobId::SdoToClient(kServerNode), 8, {0x43, 0x18, 0x10, 0x01, 0x99}});
    const SdoRead read = node.Read({0x1018, 1});
    EXPECT_EQ(bus.discards, 1);
    EXPECT_EQ(LittleEndianValue(read.data), 0x4A7u);
}

TEST(LittleEndianValue, UpToEightBytes) {
    EXPECT_EQ(LittleEndianValue(std::vector<std::uint8_t>{}), 0u);
    EXPECT_EQ(LittleEndianValue(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}),
              0x0807060504030201u);
    EXPECT_FALSE(LittleEndianValue(std::vector<std::uint8_t>(9, 1)));
}

} // namespace
