// The simulated unit over loopback TCP, over a pseudo-terminal, and as a program.

#include "support/SimTransports.h"
#include "support/SimUnit.h"
#include "support/EventWait.h"
#include "support/TestApp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// A packed frame is 8 bytes of framing plus the code and its payload, and the byte counts in these
// tests follow from that: a bare reply is 9 bytes, and one with 4 payload bytes is 13.
SimBytes Cmd(std::uint8_t code, const SimBytes& payload = {}) {
    return SimUnit::PackFrame(0, 1, code, payload);
}

QByteArray Q(const SimBytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// A loopback client that keeps every read apart.
struct Client {
    QTcpSocket socket;
    QByteArray all;
    int reads = 0;

    explicit Client(quint16 port) {
        // The handler is attached before connecting, so no read can be missed; it captures this,
        // so the object must stay where it was built.
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            all += socket.readAll();
            ++reads;
        });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool Connected() {
        return WaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    // Sends a frame and waits for `bytes` more bytes.
    bool Exchange(const SimBytes& frame, qsizetype bytes, int timeoutMs = 3000) {
        // The target is counted from what has already arrived, because `all` is never cleared
        // between exchanges. Surplus bytes still satisfy the wait, so only a comparison of `all`
        // exposes them.
        const qsizetype want = all.size() + bytes;
        socket.write(Q(frame));
        return WaitFor([&] { return all.size() >= want; }, timeoutMs);
    }
};

class SimTcp : public ::testing::Test {
protected:
    // The application object has to be there before sockets are used. A failed ASSERT here makes
    // gtest skip the test body, so tests can rely on a listening server.
    void SetUp() override {
        TestApp(TestAppKind::Core, "test_sim");
        ASSERT_TRUE(server.Listen());
    }
    // Declared before the server that is built on it, so it is constructed first and destroyed
    // last.
    SimUnit unit;
    SimTcpServer server{unit};
};

} // namespace

TEST_F(SimTcp, AnswersOnLoopback) {
    Client c(server.Port());
    ASSERT_TRUE(c.Connected());
    ASSERT_TRUE(c.Exchange(Cmd(16), 9));
    EXPECT_EQ(c.all, Q(SimUnit::Reply(16)));
    // 16 is the code byte plus the 15 characters of identity text. The check below uses endsWith
    // because the earlier 9-byte reply is still at the front of `all`.
    ASSERT_TRUE(c.Exchange(Cmd(82), 8 + 16));
    EXPECT_TRUE(c.all.endsWith(Q(SimUnit::Reply(
        82, SimBytes{'Q', 'A', 'V', 'K', 'Q', 'S', '5', '3', '0', '0', ' ', 'V', '0', '1', '0'}))));
    EXPECT_EQ(unit.ReceivedCodes(), (std::vector<std::uint8_t>{16, 82}));
    EXPECT_EQ(server.ClientCount(), 1);
}

TEST_F(SimTcp, ListensOnLoopbackOnly) {
    SimTcpServer other(unit);
    QString why;
    EXPECT_FALSE(other.Listen("0.0.0.0:0", &why));
    EXPECT_TRUE(why.contains("loopback"));
    // Being a loopback address is not enough: the IPv6 one is refused too, and so is a port above
    // 65535. Port 0 lets the system pick a free one.
    EXPECT_FALSE(other.Listen("::1:0", &why));
    EXPECT_FALSE(other.Listen("127.0.0.1:99999", &why));
    EXPECT_TRUE(other.Listen("localhost:0", &why)) << why.toStdString();
}

TEST_F(SimTcp, SplitReplyArrivesInTwoReadsAndLateReplyWaits) {
    unit.AddFault({SimFaultKind::Split, 18, 0, 1, 4});
    Client c(server.Port());
    ASSERT_TRUE(c.Connected());
    ASSERT_TRUE(c.Exchange(Cmd(18), 9));
    EXPECT_EQ(c.all, Q(SimUnit::Reply(18)));
    // A lower bound, as TCP keeps no message boundaries and may deliver the pieces in more reads
    // than were written.
    EXPECT_GE(c.reads, 2);

    unit.SetReplyDelay(150);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(c.Exchange(Cmd(16), 9));
    // The bound sits 10 ms under the delay to leave room for a timer that fires slightly early.
    EXPECT_GE(t.elapsed(), 140);
}

TEST_F(SimTcp, DropsTheLinkMidTransferAndTakesTheNextConnection) {
    unit.AddFault({SimFaultKind::DropLink, 39, 3, 1});
    {
        Client c(server.Port());
        ASSERT_TRUE(c.Connected());
        for (std::uint8_t b = 0; b < 3; ++b)
            ASSERT_TRUE(c.Exchange(Cmd(39, {b}), 60));
        // Written directly instead of through Exchange, since no reply is due. The exact 180 bytes
        // below prove that nothing of a fourth answer got out, while the count of 4 shows that the
        // unit did receive the command.
        c.socket.write(Q(Cmd(39, {3})));
        EXPECT_TRUE(WaitFor([&] { return c.socket.state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_EQ(c.all.size(), 3 * 60);
    }
    EXPECT_TRUE(WaitFor([&] { return server.ClientCount() == 0; }));
    EXPECT_EQ(unit.CountReceived(39), 4);

    // The fault is spent after one drop, so repeating the lost block on a new connection gets its
    // normal 60-byte answer.
    Client again(server.Port());
    ASSERT_TRUE(again.Connected());
    ASSERT_TRUE(again.Exchange(Cmd(39, {3}), 60));
}

TEST_F(SimTcp, UnsolicitedFrameReachesTheClient) {
    Client c(server.Port());
    ASSERT_TRUE(c.Connected());
    // The client can reach the connected state before the server has accepted it; a frame emitted
    // in that gap would have no client to go to.
    ASSERT_TRUE(WaitFor([&] { return server.ClientCount() == 1; }));
    unit.Emit(176, {127, 0, 0, 1});
    EXPECT_TRUE(WaitFor([&] { return c.all == Q(SimUnit::Reply(176, {127, 0, 0, 1})); }));
}

namespace {

// The editor's side of the terminal, opened as the serial link opens it, with no terminal
// settings of its own: what passes unchanged shows the unit's side put the line in raw mode.
struct PtyEnd {
    int fd = -1;
    explicit PtyEnd(const QString& path) {
        // O_NONBLOCK lets Read poll without stalling the thread that also serves the unit;
        // O_NOCTTY keeps the terminal from becoming the process's controlling one.
        fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    }
    // The object owns the descriptor, so it must not be copied. After a failed open, fd stays -1
    // and nothing is closed.
    ~PtyEnd() {
        if (fd >= 0)
            ::close(fd);
    }
    void Write(const SimBytes& b) {
        // A failed ASSERT leaves only this method, not the calling test, which then fails again at
        // its next read.
        ASSERT_EQ(::write(fd, b.data(), b.size()), static_cast<ssize_t>(b.size()));
    }
    // Reads until `n` bytes have come, spinning the event loop that serves the unit.
    SimBytes Read(std::size_t n) {
        SimBytes got;
        // The wait's result is dropped: on a timeout the caller gets a short sequence and its
        // comparison fails. A read that yields nothing or an error just counts as no data yet.
        WaitFor([&] {
            std::uint8_t buf[256];
            const ssize_t k = ::read(fd, buf, sizeof buf);
            if (k > 0)
                got.insert(got.end(), buf, buf + k);
            return got.size() >= n;
        });
        return got;
    }
};

} // namespace

TEST(SimPtyTransport, BytesPassUnchangedBothWays) {
    TestApp(TestAppKind::Core, "test_sim");
    SimUnit unit;
    SimPty pty(unit);
    ASSERT_TRUE(pty.Open());
    ASSERT_TRUE(pty.SlavePath().startsWith("/dev/"));
    PtyEnd end(pty.SlavePath());
    ASSERT_GE(end.fd, 0);

    // The heartbeat's checksum is 0x13 (XOFF); 0x03, 0x0D and 0x11 are line-discipline bytes too.
    end.Write({0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13});
    EXPECT_EQ(end.Read(9), SimUnit::Reply(18));
    end.Write(Cmd(52, {0, 0x0D, 0x11}));
    EXPECT_EQ(end.Read(9), SimUnit::Reply(52));
    // The word is stored low byte first: 0x0D + (0x11 << 8) = 0x110D.
    EXPECT_EQ(unit.ImageWord(224), 0x110D);
    unit.SetNetworkAddress({0x0D, 0x0A, 0x11, 0x13});
    end.Write(Cmd(176));
    EXPECT_EQ(end.Read(13), SimUnit::Reply(176, {0x0D, 0x0A, 0x11, 0x13}));
}

TEST(SimPtyTransport, DroppedLinkHangsUp) {
    TestApp(TestAppKind::Core, "test_sim");
    SimUnit unit;
    unit.AddFault({SimFaultKind::DropLink, 39, 1, 1, 1});
    SimPty pty(unit);
    ASSERT_TRUE(pty.Open());
    PtyEnd end(pty.SlavePath());
    end.Write(Cmd(39, {0}));
    EXPECT_EQ(end.Read(60).size(), 60u);
    end.Write(Cmd(39, {1}));
    EXPECT_EQ(end.Read(60).size(), 60u); // answered, then dropped
    EXPECT_TRUE(WaitFor([&] { return !pty.IsOpen(); }));
    // Hang-up and error are reported by poll even when only POLLIN is requested. Blocking here is
    // fine because the wait above has already seen the unit's side close.
    pollfd p{end.fd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 1000), 1);
    EXPECT_TRUE(p.revents & (POLLHUP | POLLERR));
}

namespace {

QString SimProgram() {
    // Resolved from the running test's own binary, so the program is found beside it whatever the
    // working directory.
    const QString dir = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).absolutePath();
    return dir + "/kqs-unit-sim";
}

} // namespace

TEST(SimProgram, ServesTcpAndPtyAndRefusesOtherHosts) {
    TestApp(TestAppKind::Core, "test_sim");
    if (!QFileInfo::exists(SimProgram()))
        GTEST_SKIP() << "kqs-unit-sim not built";

    QProcess refused;
    refused.start(SimProgram(), {"--tcp", "0.0.0.0:0"});
    ASSERT_TRUE(refused.waitForFinished(10000));
    EXPECT_NE(refused.exitCode(), 0);
    EXPECT_TRUE(refused.readAllStandardError().contains("loopback"));

    QProcess sim;
    sim.start(SimProgram(), {"--tcp", "127.0.0.1:0", "--pty", "--identity", "QAVKQS5300 V099"});
    ASSERT_TRUE(sim.waitForStarted(10000));
    QByteArray out;
    // Output may come in fragments, so it is gathered until two newlines show that both address
    // lines are complete.
    ASSERT_TRUE(WaitFor(
        [&] {
            out += sim.readAllStandardOutput();
            return out.count('\n') >= 2;
        },
        10000));
    const QList<QByteArray> lines = out.split('\n');
    ASSERT_TRUE(lines[0].startsWith("tcp 127.0.0.1:")) << out.toStdString();
    ASSERT_TRUE(lines[1].startsWith("pty /dev/")) << out.toStdString();
    const auto port = static_cast<quint16>(lines[0].mid(14).toUInt());

    Client c(port);
    ASSERT_TRUE(c.Connected());
    ASSERT_TRUE(c.Exchange(Cmd(82), 8 + 16));
    // Six bytes come before the payload, the last of them the code, and three follow it: 6 + 15 +
    // 3 = 24.
    EXPECT_EQ(c.all.mid(6, 15), "QAVKQS5300 V099");

    PtyEnd end(QString::fromLocal8Bit(lines[1].mid(4)));
    ASSERT_GE(end.fd, 0);
    end.Write(Cmd(16));
    EXPECT_EQ(end.Read(9), SimUnit::Reply(16));

    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(10000));
}

// With the transports on their own thread, a caller that blocks (no event loop) is answered.
TEST(SimThreadHostTransport, AnswersABlockedCaller) {
    TestApp(TestAppKind::Core, "test_sim");
    SimUnit unit;
    SimThreadHost host(unit);
    ASSERT_TRUE(host.ListenTcp());
    ASSERT_TRUE(host.OpenPty());

    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, host.Port());
    // Qt's waitFor calls block without running this thread's event loop, so an answer can only
    // come from the host's own thread.
    ASSERT_TRUE(s.waitForConnected(3000));
    s.write(Q(Cmd(20)));
    QByteArray got;
    while (got.size() < 10 && s.waitForReadyRead(3000))
        got += s.readAll();
    EXPECT_EQ(got, Q(SimUnit::Reply(20, {0})));
    EXPECT_EQ(host.ClientCount(), 1);

    const int fd = ::open(host.SlavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    const SimBytes scan = Cmd(16);
    ASSERT_EQ(::write(fd, scan.data(), scan.size()), static_cast<ssize_t>(scan.size()));
    SimBytes reply;
    pollfd p{fd, POLLIN, 0};
    // This descriptor is blocking, so poll guards each read; a timeout or error ends the loop and
    // leaves the reply short for the comparison to catch.
    while (reply.size() < 9 && ::poll(&p, 1, 3000) == 1) {
        std::uint8_t buf[64];
        const ssize_t k = ::read(fd, buf, sizeof buf);
        if (k <= 0)
            break;
        reply.insert(reply.end(), buf, buf + k);
    }
    EXPECT_EQ(reply, SimUnit::Reply(16));
    ::close(fd);

    host.DropClients();
    // waitForDisconnected returns false if the socket is already unconnected, so the state is
    // checked as well.
    EXPECT_TRUE(s.waitForDisconnected(3000) || s.state() == QAbstractSocket::UnconnectedState);
}
