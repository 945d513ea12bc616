/*
 * Runs LClientSocket against a real TCP peer in the same process. Connect sets the address, port
 * and handlers before it activates the socket, then pumps events until both ends see the
 * connection. The tests then act on one end and compare what the other recorded, so they must keep
 * pumping for anything to arrive.
 */
#include "LoopbackServer.h"

#include "platform/LClientSocket.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

namespace {
struct SocketFixture : ::testing::Test {
    LoopbackServer Server;
    LClientSocket Socket;
    std::vector<std::string> Events;

    void Connect() {
        Socket.SetAddress("127.0.0.1");
        Socket.SetPort(Server.Port());
        Socket.OnConnecting = [this] { Events.push_back("connecting"); };
        Socket.OnConnect = [this] { Events.push_back("connect " + Socket.RemoteAddress().toStdString()); };
        Socket.SetActive(true);
        // The client can be connected before the server has taken its peer, and Server.Write needs
        // that peer.
        ASSERT_TRUE(WaitFor([&] { return Socket.Connected() && Server.Peer; }));
    }
};
} // namespace

TEST_F(SocketFixture, EventsOfAConnection) {
    Connect();
    EXPECT_EQ(Events, (std::vector<std::string>{"connecting", "connect 127.0.0.1"}));
    Socket.SetActive(true);
    EXPECT_TRUE(Socket.Connected()) << "activating an active socket starts nothing new";
}

TEST_F(SocketFixture, AHandlerThatReadsInSmallPiecesGetsEveryByte) {
    Connect();
    Bytes got;
    Socket.OnRead = [&] {
        // Seven bytes a call means at least 36 calls for 250 bytes, so OnRead has to come again
        // while data is left over.
        std::uint8_t buf[7];
        const auto n = Socket.ReceiveBuf(buf, sizeof buf);
        got.insert(got.end(), buf, buf + n);
    };
    Bytes sent;
    for (int i = 0; i < 250; ++i)
        sent.push_back(static_cast<std::uint8_t>(i));
    Server.Write(sent);
    ASSERT_TRUE(WaitFor([&] { return got.size() >= sent.size(); }));
    EXPECT_EQ(got, sent);
}

TEST_F(SocketFixture, WritesFromAnotherThreadArriveInOrderAndBeforeTheClose) {
    Connect();
    std::thread worker([&] {
        for (std::uint8_t i = 0; i < 50; ++i)
            Socket.SendFromAnyThread(Bytes{0x10, 0x02, i});
    });
    worker.join();
    // Closing straight away: nothing handed over may be lost.
    Socket.SetActive(false);
    EXPECT_FALSE(Socket.Active());
    ASSERT_TRUE(WaitFor([&] { return Server.PeerClosed; }));
    PumpFor(20ms);
    // Fifty messages of three bytes. The counter is the third byte of each, so message 49 has it
    // at index 149.
    ASSERT_EQ(Server.Received.size(), 150u);
    for (std::uint8_t i = 0; i < 50; ++i)
        EXPECT_EQ(Server.Received[3 * i + 2], i);
}

TEST_F(SocketFixture, NotConnectedRefusesWritesAndDropsWhatWasHandedOver) {
    EXPECT_EQ(Socket.SendBuf(reinterpret_cast<const std::uint8_t*>("x"), 1), -1);
    // Handed over without a connection, these bytes must not turn up on the one made afterwards.
    Socket.SendFromAnyThread(Bytes{1, 2, 3});
    PumpFor(10ms);
    Connect();
    PumpFor(50ms);
    EXPECT_TRUE(Server.Received.empty());
}

TEST_F(SocketFixture, ARefusedConnectionReportsAnError) {
    const auto port = Server.Port();
    // With the listener closed nothing answers on the port that was just noted, so connecting is
    // refused.
    Server.Server.close();
    int code = -1;
    // The code comes by reference: it is copied before being cleared, and -1 means that the
    // handler has not run yet.
    Socket.OnError = [&](int& c) {
        code = c;
        c = 0;
    };
    Socket.SetAddress("127.0.0.1");
    Socket.SetPort(port);
    Socket.SetActive(true);
    ASSERT_TRUE(WaitFor([&] { return code != -1; }));
    EXPECT_NE(code, 0);
    ASSERT_TRUE(WaitFor([&] { return !Socket.Active(); }));
}
