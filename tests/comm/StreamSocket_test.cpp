// The UI-thread stream socket against loopback peers: the socket watch service is pumped and the
// headless host runs the posted notifications, as the program's event loop would.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "comm/StreamSocket.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/SocketWatch.h"
#include "fw/ui/UiHost.h"
#include "tests/common/LoopbackPeer.h"
#include "tests/common/ScratchDir.h"
#include "tests/common/SocketPump.h"

namespace {

using namespace loopback_peer;

// For kSent and kNotSent, lParam is the address that was given to Send.
struct Notice {
    int code;
    intptr_t lParam;
};

// A socket whose owner records what it was told.
struct Recorded {
    // Declared ahead of the socket, whose callback writes here: members are built in this order
    // and destroyed in reverse, so the list outlives the socket. The callback holds this, so a
    // Recorded must stay where it was built.
    std::vector<Notice> notices;
    CStreamSocket socket{[this](UINT, uintptr_t w, intptr_t l) { notices.push_back({int(w & 0xFF), l}); }, 0x401, 0};
    int Count(int code) const {
        int n = 0;
        for (const Notice& notice : notices) n += notice.code == code;
        return n;
    }
};

class StreamSocketTest : public ::testing::Test {
protected:
    // Returns whether done came true within ms. Notices reach a Recorded while this pumps, so a
    // test waits here before it counts them.
    bool PumpUntil(const std::function<bool()>& done, int ms = kWaitMs) { return PumpSocketsUntil(ui, done, ms); }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    // Comes after ui, which it refers to, and so is destroyed first. The sockets are locals of the
    // test bodies and are gone before either.
    ScopedUiHost scope{ui};
};

TEST_F(StreamSocketTest, PortZeroOrNegativeCreatesNothing) {
    Recorded s;
    EXPECT_EQ(s.socket.Create(0), CStreamSocket::kNotAllowed);
    EXPECT_EQ(s.socket.Create(-1), CStreamSocket::kNotAllowed);
    EXPECT_FALSE(s.socket.IsOpen());
    // A refused Create must leave no socket behind in the watch service.
    EXPECT_EQ(CountPolledSockets(), 0);
    // Connecting needs a socket, and a listener never connects.
    EXPECT_EQ(s.socket.Connect("127.0.0.1", 80), CStreamSocket::kNotAllowed);
}

TEST_F(StreamSocketTest, ListenerAndConnectingSocketBothReportConnected) {
    // accepted is never created by the test: Accept gives it its connection.
    Recorded listener, accepted, client;
    const int port = UnusedPort();
    ASSERT_EQ(listener.socket.Create(port), CStreamSocket::kDone);
    EXPECT_TRUE(listener.socket.IsListening());
    ASSERT_EQ(client.socket.Create(), CStreamSocket::kDone);
    // kDone says that the attempt has begun; its completion is told later by kConnected.
    EXPECT_EQ(client.socket.Connect("127.0.0.1", port), CStreamSocket::kDone);
    ASSERT_TRUE(PumpUntil([&] { return listener.Count(CStreamSocket::kConnectRequest) == 1; }));
    EXPECT_EQ(listener.socket.Accept(accepted.socket), CStreamSocket::kDone);
    EXPECT_EQ(listener.socket.Accept(accepted.socket), CStreamSocket::kNotAllowed);  // taken
    // The two ends learn of the connection independently, so the wait covers both notices before
    // any data is sent.
    ASSERT_TRUE(PumpUntil([&] {
        return accepted.Count(CStreamSocket::kConnected) == 1 && client.Count(CStreamSocket::kConnected) == 1;
    }));

    // Data both ways, then the client closes: the accepted side hears the close.
    static const char hello[] = "hello";
    ASSERT_EQ(client.socket.Send(5, hello), CStreamSocket::kDone);
    ASSERT_TRUE(PumpUntil([&] { return accepted.Count(CStreamSocket::kReceived) >= 1; }));
    std::string got;
    while (auto buffer = accepted.socket.GetReceived()) got += *buffer;
    EXPECT_EQ(got, "hello");
    ASSERT_EQ(client.Count(CStreamSocket::kSent), 1);
    // The notice carries the very pointer passed to Send, which lets an owner tell which buffer is
    // finished.
    EXPECT_EQ(client.notices.back().lParam, reinterpret_cast<intptr_t>(hello));
    EXPECT_EQ(client.socket.Close(), CStreamSocket::kDone);
    EXPECT_EQ(client.socket.Close(), CStreamSocket::kNotAllowed);
    ASSERT_TRUE(PumpUntil([&] { return accepted.Count(CStreamSocket::kClosed) == 1; }));
}

TEST_F(StreamSocketTest, ALargeSendIsReportedSentOnce) {
    PeerListener peer;
    Recorded client;
    ASSERT_EQ(client.socket.Create(), CStreamSocket::kDone);
    ASSERT_EQ(client.socket.Connect("localhost", peer.Port()), CStreamSocket::kDone);
    // The peer can accept before the client is pumped, as the system completes the connection by
    // itself; the client's own kConnected still needs the pumping below.
    PeerConnection far = peer.Accept();
    ASSERT_TRUE(far.IsOpen());
    ASSERT_TRUE(PumpUntil([&] { return client.Count(CStreamSocket::kConnected) == 1; }));
    const std::string big = Text(100 * 1024);
    ASSERT_EQ(client.socket.Send(int(big.size()), big.data()), CStreamSocket::kDone);
    std::string arrived;
    ASSERT_TRUE(PumpUntil([&] {
        // The condition runs again after the bytes are in, while kSent is still awaited; a filled
        // arrived then skips a second read that would find nothing. The read waits just 20 ms so
        // that the client is pumped in between and can send the rest.
        const bool all = !arrived.empty() || far.ReadBytes(big.size(), arrived, 20);
        return all && client.Count(CStreamSocket::kSent) == 1;
    }, 10000));
    EXPECT_EQ(arrived, big);
    EXPECT_EQ(client.Count(CStreamSocket::kSent), 1);
    EXPECT_EQ(client.Count(CStreamSocket::kNotSent), 0);
}

TEST_F(StreamSocketTest, DataSentWithThePeersCloseArrivesBeforeTheClose) {
    PeerListener peer;
    Recorded client;
    ASSERT_EQ(client.socket.Create(), CStreamSocket::kDone);
    ASSERT_EQ(client.socket.Connect("127.0.0.1", peer.Port()), CStreamSocket::kDone);
    {
        // The inner scope closes the peer's end right after the write, before the client is pumped
        // again, so data and close can be waiting together.
        PeerConnection far = peer.Accept();
        ASSERT_TRUE(far.IsOpen());
        far.Write("last words");
    }  // closed
    ASSERT_TRUE(PumpUntil([&] { return client.Count(CStreamSocket::kClosed) == 1; }));
    std::vector<int> codes;
    for (const Notice& n : client.notices) codes.push_back(n.code);
    // Guards the size() - 2 index below.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), CStreamSocket::kConnected);
    EXPECT_EQ(codes.back(), CStreamSocket::kClosed);
    // Data must be announced directly before the close; the text is then still readable from the
    // closed socket.
    EXPECT_EQ(codes[codes.size() - 2], CStreamSocket::kReceived);
    std::string got;
    while (auto buffer = client.socket.GetReceived()) got += *buffer;
    EXPECT_EQ(got, "last words");
    // Nothing more is told of a closed connection.
    PumpSocketEvents(20);
    ui.RunPosted();
    EXPECT_EQ(client.Count(CStreamSocket::kClosed), 1);
}

TEST_F(StreamSocketTest, BuffersStillQueuedThirtySecondsAfterTheLastSendAreReportedNotSent) {
    PeerListener peer;
    Recorded client;
    client.socket.SetSendTimeout(30000);
    ASSERT_EQ(client.socket.Create(), CStreamSocket::kDone);
    ASSERT_EQ(client.socket.Connect("127.0.0.1", peer.Port()), CStreamSocket::kDone);
    PeerConnection far = peer.Accept();
    // The socket is not served meanwhile: nothing leaves the queue.
    static const char a[] = "a", b[] = "b", c[] = "c";
    // The timeout runs from the latest Send, on the host's clock, which the test moves by hand. a
    // and b go in at 0 and c at 10000. At 39900 a and b are older than 30000 ms but c is 29900
    // old, so nothing is reported; at 40000 all three are.
    client.socket.Send(1, a);
    client.socket.Send(1, b);
    ui.AdvanceTime(10000);
    client.socket.Send(1, c);
    ui.AdvanceTime(29900);
    // Runs the posted work without pumping the sockets, so time passes while the buffers stay
    // queued.
    ui.RunPosted();
    EXPECT_EQ(client.Count(CStreamSocket::kNotSent), 0);
    ui.AdvanceTime(100);
    ui.RunPosted();
    ASSERT_EQ(client.Count(CStreamSocket::kNotSent), 3);
    std::vector<intptr_t> given;
    for (const Notice& n : client.notices)
        if (n.code == CStreamSocket::kNotSent) given.push_back(n.lParam);
    // One notice per buffer, in the order of sending, with the pointer that was given to Send.
    EXPECT_EQ(given, (std::vector<intptr_t>{reinterpret_cast<intptr_t>(a), reinterpret_cast<intptr_t>(b),
                                            reinterpret_cast<intptr_t>(c)}));
    EXPECT_EQ(client.socket.GetSendQueueLength(), 0u);
}

} // namespace
