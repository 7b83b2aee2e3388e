#include "canopen/SdoClient.h"

#include "canopen/SdoAbortCode.h"
#include "support/SdoServerModel.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int kNode = 6;
constexpr NodeId kNodeId = *NodeId::Of(kNode);
constexpr ObjectEntry kEntry{0x2001, 3};
constexpr sdo_server_model::Entry kModelEntry{kEntry.index, kEntry.sub};
constexpr std::size_t kUploadLimit = 64 * 1024;
/// More answers than any transfer here takes: a client that never ends is stopped.
constexpr std::size_t kMostAnswers = 1000;

std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    return bytes;
}

/// A table's case by its name in GoogleTest's messages.
template <typename Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

sdo_server_model::Frame ToServer(const CanFrame& frame) {
    return {frame.id, frame.length, frame.data};
}

/// The answer as the bus adapter hands it over: exactly the frame's bytes, on the heap, so that a
/// read past them is one the sanitizers report.
SdoReply Deliver(SdoClient& client, const sdo_server_model::Frame& answer) {
    const std::vector<std::uint8_t> payload(answer.data.begin(),
                                            answer.data.begin() + answer.length);
    return client.Receive(answer.id, payload);
}

/// A fault of the server's: its answer of that number (0 the first) changed before the client
/// gets it.
struct Tamper {
    std::size_t answer = 0;
    std::function<void(sdo_server_model::Frame&)> change;
};

struct Conversation {
    /// The client's last reply.
    SdoReply last;
    /// Every frame the client sent, the first request among them.
    std::vector<CanFrame> sent;
};

/// Carries the client's frames to the server and its answers back until either side has nothing
/// more to say.
Conversation Converse(SdoClient& client, sdo_server_model::Server& server, const CanFrame& request,
                      const Tamper& tamper = {}) {
    Conversation conversation{{SdoState::Running, request}, {}};
    for (std::size_t answers = 0; conversation.last.send && answers < kMostAnswers; ++answers) {
        conversation.sent.push_back(*conversation.last.send);
        std::optional<sdo_server_model::Frame> answer =
            server.Answer(ToServer(conversation.sent.back()));
        if (!answer) {
            break;
        }
        if (tamper.change && answers == tamper.answer) {
            tamper.change(*answer);
        }
        conversation.last = Deliver(client, *answer);
    }
    return conversation;
}

CanFrame Start(SdoClient& client, bool upload, const std::vector<std::uint8_t>& data) {
    return upload ? client.StartUpload(kEntry) : client.StartDownload(kEntry, data);
}

void ExpectClientAbort(const SdoClient& client, const sdo_server_model::Server& server,
                       std::uint32_t code) {
    ASSERT_EQ(client.State(), SdoState::Failed);
    const SdoFailure& failure = client.Failure();
    EXPECT_EQ(failure.node, kNode);
    EXPECT_EQ(failure.entry, kEntry);
    EXPECT_EQ(SdoAbortCodeText(failure.abortCode), SdoAbortCodeText(code));
    EXPECT_FALSE(failure.byServer);
    // The server heard the abort, for the transfer's entry.
    ASSERT_EQ(server.heardAborts.size(), 1u);
    EXPECT_EQ(server.heardAborts[0].entry, kModelEntry);
    EXPECT_EQ(SdoAbortCodeText(server.heardAborts[0].code), SdoAbortCodeText(code));
    EXPECT_TRUE(client.Data().empty());
}

// Transfers of every size class: expedited up to 4 bytes, then 7-byte segments with the last one
// full (7, 14), one byte over (8) or partly filled; and no data at all, which takes one empty
// segment.
struct SizeCase {
    const char* name;
    std::size_t size;
    /// Frames the client sends: the initiating request, then one per segment.
    std::size_t requests;
};

constexpr SizeCase kSizeCases[] = {
    {"Empty", 0, 2},      {"Expedited1", 1, 1},   {"Expedited2", 2, 1},
    {"Expedited4", 4, 1}, {"Segmented5", 5, 2},   {"Segmented7", 7, 2},
    {"Segmented8", 8, 3}, {"Segmented14", 14, 3}, {"Segmented100", 100, 16},
};

class SdoTransferSize : public testing::TestWithParam<SizeCase> {};

TEST_P(SdoTransferSize, Upload_GivesTheServersBytes) {
    sdo_server_model::Server server(kNode);
    server.objects[kModelEntry] = Pattern(GetParam().size);
    SdoClient client(kNodeId, kUploadLimit);
    const Conversation conversation = Converse(client, server, client.StartUpload(kEntry));
    ASSERT_EQ(conversation.last.state, SdoState::Done) << client.Failure().abortCode;
    const std::vector<std::uint8_t> data(client.Data().begin(), client.Data().end());
    EXPECT_EQ(data, Pattern(GetParam().size));
    EXPECT_EQ(conversation.sent.size(), GetParam().requests);
    EXPECT_TRUE(server.heardAborts.empty());
}

TEST_P(SdoTransferSize, Download_LeavesTheBytesWithTheServer) {
    sdo_server_model::Server server(kNode);
    server.objects[kModelEntry] = {0xFF};
    SdoClient client(kNodeId, kUploadLimit);
    const std::vector<std::uint8_t> data = Pattern(GetParam().size);
    const Conversation conversation = Converse(client, server, client.StartDownload(kEntry, data));
    ASSERT_EQ(conversation.last.state, SdoState::Done) << client.Failure().abortCode;
    EXPECT_EQ(server.objects[kModelEntry], data);
    EXPECT_EQ(conversation.sent.size(), GetParam().requests);
    EXPECT_TRUE(server.heardAborts.empty());
    // What was written is no data read (found by the fuzzer: it passed the upload limit).
    EXPECT_TRUE(client.Data().empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, SdoTransferSize, testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SdoUpload, WithoutSize_TakesWhatTheServerSends) {
    for (const std::size_t size : {std::size_t{4}, std::size_t{20}}) {
        sdo_server_model::Server server(kNode);
        server.indicateUploadSize = false;
        server.objects[kModelEntry] = Pattern(size);
        SdoClient client(kNodeId, kUploadLimit);
        ASSERT_EQ(Converse(client, server, client.StartUpload(kEntry)).last.state, SdoState::Done)
            << size;
        EXPECT_EQ(std::vector<std::uint8_t>(client.Data().begin(), client.Data().end()),
                  Pattern(size));
    }
}

TEST(SdoClient, OneTransferAfterAnother_EachStartsAfresh) {
    sdo_server_model::Server server(kNode);
    SdoClient client(kNodeId, kUploadLimit);
    // A segmented download left after its first segment for an upload whose size is given...
    server.objects[kModelEntry] = Pattern(100);
    const CanFrame request = client.StartDownload(kEntry, Pattern(30));
    ASSERT_TRUE(Deliver(client, *server.Answer(ToServer(request))).send);
    ASSERT_EQ(Converse(client, server, client.StartUpload(kEntry)).last.state, SdoState::Done);
    // ...then one whose size is not given, and a download of another size.
    server.indicateUploadSize = false;
    server.objects[kModelEntry] = Pattern(20);
    ASSERT_EQ(Converse(client, server, client.StartUpload(kEntry)).last.state, SdoState::Done);
    EXPECT_EQ(client.Data().size(), 20u);
    ASSERT_EQ(Converse(client, server, client.StartDownload(kEntry, Pattern(9))).last.state,
              SdoState::Done);
    EXPECT_EQ(server.objects[kModelEntry], Pattern(9));
}

// The server refuses: the transfer fails with its code, and the client sends nothing back.
struct RefusalCase {
    const char* name;
    bool upload;
    std::function<void(sdo_server_model::Server&)> arrange;
    std::uint32_t code;
    const char* german;
    const char* english;
};

const RefusalCase kRefusalCases[] = {
    {"UploadOfMissingObject", true, [](sdo_server_model::Server&) {}, 0x06020000,
     "Objekt im Objektverzeichnis nicht vorhanden",
     "object does not exist in the object dictionary"},
    {"UploadOfMissingSubIndex", true,
     [](sdo_server_model::Server& server) {
         server.objects[{kEntry.index, 0}] = {3};
     },
     0x06090011, "Subindex nicht vorhanden", "sub-index does not exist"},
    {"DownloadToReadOnly", false,
     [](sdo_server_model::Server& server) {
         server.objects[kModelEntry] = {0};
         server.readOnly.insert(kModelEntry);
     },
     0x06010002, "Schreiben eines Objekts, das nur gelesen werden kann",
     "attempt to write a read-only object"},
    // A safety device refuses its safety objects while OPERATIONAL.
    {"DownloadInDeviceState", false,
     [](sdo_server_model::Server& server) {
         server.objects[kModelEntry] = {0};
         server.refusals[kModelEntry] = 0x08000022;
     },
     0x08000022,
     "Daten können wegen des jetzigen Gerätezustands nicht an die Anwendung übertragen oder dort "
     "gespeichert werden",
     "data cannot be transferred or stored to the application because of the present device "
     "state"},
};

class SdoServerAbort : public testing::TestWithParam<RefusalCase> {};

TEST_P(SdoServerAbort, Refusal_FailsWithTheServersCodeInWords) {
    const RefusalCase& refusal = GetParam();
    sdo_server_model::Server server(kNode);
    refusal.arrange(server);
    SdoClient client(kNodeId, kUploadLimit);
    const Conversation conversation =
        Converse(client, server, Start(client, refusal.upload, Pattern(2)));
    ASSERT_EQ(conversation.last.state, SdoState::Failed);
    EXPECT_FALSE(conversation.last.send);
    EXPECT_EQ(conversation.sent.size(), 1u);
    EXPECT_TRUE(server.heardAborts.empty());
    const SdoFailure& failure = client.Failure();
    EXPECT_EQ(failure.node, kNode);
    EXPECT_EQ(failure.entry, kEntry);
    EXPECT_EQ(SdoAbortCodeText(failure.abortCode), SdoAbortCodeText(refusal.code));
    EXPECT_TRUE(failure.byServer);
    EXPECT_EQ(SdoAbortWords(failure.abortCode, kGerman), refusal.german);
    EXPECT_EQ(SdoAbortWords(failure.abortCode, kEnglish), refusal.english);
}

INSTANTIATE_TEST_SUITE_P(Refusals, SdoServerAbort, testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SdoFailureText, Failure_NamesNodeObjectAndReasonInTheLanguage) {
    const SdoFailure refused{kNode, {0x1381, 1}, 0x08000022, true};
    EXPECT_EQ(SdoFailureText(refused, kEnglish),
              "node 6 aborted the transfer of object 0x1381 sub-index 1: data cannot be "
              "transferred or stored to the application because of the present device state "
              "(abort code 0x08000022)");
    const SdoFailure timedOut{kNode, {0x13FF, 12}, 0x05040000, false};
    EXPECT_EQ(SdoFailureText(timedOut, kGerman),
              "dieses Programm hat die Übertragung von Objekt 0x13FF Subindex 12 mit Knoten 6 "
              "abgebrochen: Zeitüberschreitung im SDO-Protokoll (Abbruchcode 0x05040000)");
}

// The server breaks the protocol: the client aborts with the code that says how, and fails.
struct FaultCase {
    const char* name;
    bool upload;
    std::size_t size;
    Tamper tamper;
    std::uint32_t code;
};

void ClearToggle(sdo_server_model::Frame& frame) {
    frame.data[0] &= 0xEF;
}
std::function<void(sdo_server_model::Frame&)> CutTo(std::uint8_t length) {
    return [length](sdo_server_model::Frame& frame) { frame.length = length; };
}
std::function<void(sdo_server_model::Frame&)> CommandByte(std::uint8_t command) {
    return [command](sdo_server_model::Frame& frame) { frame.data[0] = command; };
}
std::function<void(sdo_server_model::Frame&)> SizeField(std::uint8_t size) {
    return [size](sdo_server_model::Frame& frame) { frame.data[4] = size; };
}

// Answers count from 0, the response to the initiating request; answer 2 is the second segment's.
const FaultCase kFaultCases[] = {
    {"UploadSegmentToggleRepeated", true, 20, {2, ClearToggle}, 0x05030000},
    {"DownloadSegmentToggleRepeated", false, 20, {2, ClearToggle}, 0x05030000},
    {"UnknownCommandSpecifier", true, 4, {0, CommandByte(0xE0)}, 0x05040001},
    {"BlockUploadResponse", true, 20, {1, CommandByte(0xC0)}, 0x05040001},
    {"DownloadResponseToUpload", true, 4, {0, CommandByte(0x60)}, 0x05040001},
    {"UploadResponseToDownloadSegment", false, 20, {1, CommandByte(0x41)}, 0x05040001},
    {"OtherIndex", true, 4, {0, [](auto& frame) { frame.data[1] ^= 1; }}, 0x06040043},
    {"OtherSubIndex", false, 2, {0, [](auto& frame) { frame.data[3] ^= 1; }}, 0x06040043},
    {"MoreThanTheSizeGiven", true, 20, {0, SizeField(10)}, 0x06070012},
    {"LessThanTheSizeGiven", true, 20, {0, SizeField(30)}, 0x06070013},
    // Frames too short for what their command says they hold.
    {"EmptyFrame", true, 4, {0, CutTo(0)}, 0x05040001},
    {"InitiateResponseWithoutSubIndex", false, 2, {0, CutTo(3)}, 0x05040001},
    {"ExpeditedDataCut", true, 4, {0, CutTo(5)}, 0x05040001},
    {"SizeCut", true, 20, {0, CutTo(6)}, 0x05040001},
    {"SegmentDataCut", true, 20, {1, CutTo(4)}, 0x05040001},
    {"AbortCodeCut",
     true,
     20,
     {1,
      [](auto& frame) {
          frame.data[0] = 0x80;
          frame.length = 5;
      }},
     0x05040001},
};

class SdoProtocolFault : public testing::TestWithParam<FaultCase> {};

TEST_P(SdoProtocolFault, Fault_ClientAbortsWithItsCode) {
    const FaultCase& fault = GetParam();
    sdo_server_model::Server server(kNode);
    server.objects[kModelEntry] = Pattern(fault.size);
    SdoClient client(kNodeId, kUploadLimit);
    const Conversation conversation =
        Converse(client, server, Start(client, fault.upload, Pattern(fault.size)), fault.tamper);
    ExpectClientAbort(client, server, fault.code);
    EXPECT_EQ(conversation.sent.back().id, 0x600 + kNode);
}

INSTANTIATE_TEST_SUITE_P(Faults, SdoProtocolFault, testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Uploads are held in memory up to the caller's limit and no further, with or without the size
// given beforehand.
struct LimitCase {
    const char* name;
    std::size_t size;
    bool sizeGiven;
    std::size_t limit;
    /// 0 where the upload succeeds.
    std::uint32_t code;
    std::size_t requests;
};

constexpr LimitCase kLimitCases[] = {
    {"SizeGivenOverLimit", 100, true, 64, 0x05040005, 2},
    {"GrowingOverLimit", 100, false, 64, 0x05040005, 12},
    {"ExactlyTheLimit", 64, false, 64, 0, 11},
    {"ExpeditedOverLimit", 4, true, 3, 0x05040005, 2},
};

class SdoUploadLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(SdoUploadLimit, Upload_EndsAtTheLimit) {
    const LimitCase& limit = GetParam();
    sdo_server_model::Server server(kNode);
    server.indicateUploadSize = limit.sizeGiven;
    server.objects[kModelEntry] = Pattern(limit.size);
    SdoClient client(kNodeId, limit.limit);
    const Conversation conversation = Converse(client, server, client.StartUpload(kEntry));
    if (limit.code == 0) {
        EXPECT_EQ(conversation.last.state, SdoState::Done);
        EXPECT_EQ(client.Data().size(), limit.size);
    } else {
        ExpectClientAbort(client, server, limit.code);
    }
    EXPECT_EQ(conversation.sent.size(), limit.requests);
}

INSTANTIATE_TEST_SUITE_P(Limits, SdoUploadLimit, testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SdoClientFrames, OtherNodesAndServices_AreIgnored) {
    sdo_server_model::Server server(kNode);
    server.objects[kModelEntry] = Pattern(4);
    SdoClient client(kNodeId, kUploadLimit);
    const std::optional<sdo_server_model::Frame> answer =
        server.Answer(ToServer(client.StartUpload(kEntry)));
    ASSERT_TRUE(answer);
    // Another node's response, the client's own request, NMT, an emergency, a heartbeat.
    for (const std::uint16_t id : {0x585, 0x587, 0x606, 0x000, 0x086, 0x706}) {
        sdo_server_model::Frame other = *answer;
        other.id = id;
        const SdoReply reply = Deliver(client, other);
        EXPECT_EQ(reply.state, SdoState::Running) << id;
        EXPECT_FALSE(reply.send) << id;
    }
    // A frame longer than a classic CAN frame is not one this client reads.
    CanFrame tooLong{answer->id, 9, answer->data};
    EXPECT_EQ(client.Receive(tooLong).state, SdoState::Running);
    EXPECT_EQ(client.Receive(CanFrame{answer->id, answer->length, answer->data}).state,
              SdoState::Done);
    EXPECT_EQ(std::vector<std::uint8_t>(client.Data().begin(), client.Data().end()), Pattern(4));
}

TEST(SdoClientFrames, OutsideATransfer_AreIgnored) {
    sdo_server_model::Server server(kNode);
    server.objects[kModelEntry] = Pattern(4);
    SdoClient client(kNodeId, kUploadLimit);
    const CanFrame request = client.StartUpload(kEntry);
    const sdo_server_model::Frame answer = *server.Answer(ToServer(request));
    SdoClient idle(kNodeId, kUploadLimit);
    EXPECT_EQ(Deliver(idle, answer).state, SdoState::Idle);
    ASSERT_EQ(Deliver(client, answer).state, SdoState::Done);
    // The same answer again, after the transfer is done, changes nothing.
    const SdoReply late = Deliver(client, answer);
    EXPECT_EQ(late.state, SdoState::Done);
    EXPECT_FALSE(late.send);
    EXPECT_EQ(client.Data().size(), 4u);
}

// A server that falls silent: the client aborts with the timeout code, for the transfer's entry
// however far it got, and takes no late answer.
struct SilenceCase {
    const char* name;
    bool upload;
    /// Answers the server gives before it falls silent.
    std::size_t answers;
};

constexpr SilenceCase kSilenceCases[] = {
    {"BeforeTheUploadStarts", true, 0},
    {"BetweenUploadSegments", true, 2},
    {"BetweenDownloadSegments", false, 2},
};

class SdoTimeout : public testing::TestWithParam<SilenceCase> {};

TEST_P(SdoTimeout, SilentServer_ClientAbortsWithTheTimeoutCode) {
    sdo_server_model::Server server(kNode);
    server.objects[kModelEntry] = Pattern(30);
    SdoClient client(kNodeId, kUploadLimit);
    CanFrame request = Start(client, GetParam().upload, Pattern(30));
    std::optional<sdo_server_model::Frame> answer;
    for (std::size_t i = 0; i < GetParam().answers; ++i) {
        answer = server.Answer(ToServer(request));
        request = *Deliver(client, *answer).send;
    }
    const std::optional<CanFrame> abort = client.TimedOut();
    ASSERT_TRUE(abort);
    EXPECT_FALSE(server.Answer(ToServer(*abort)));
    ExpectClientAbort(client, server, 0x05040000);
    EXPECT_FALSE(client.TimedOut());
    if (answer) {
        EXPECT_EQ(Deliver(client, *answer).state, SdoState::Failed);
    }
}

INSTANTIATE_TEST_SUITE_P(Silences, SdoTimeout, testing::ValuesIn(kSilenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
