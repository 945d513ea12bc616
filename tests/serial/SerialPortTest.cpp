/*
 * Tests SerialPort by itself on a pseudo-terminal, whose master side the test reads and writes
 * directly. It covers unchanged bytes, refused opens, exclusive use, hang-ups and the ways a long
 * write can end. A test that writes more than the terminal's buffer holds needs a reader running
 * beside it, or a time limit or wake descriptor to end the write.
 */
#include "platform/SerialPort.h"
#include "Pty.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

std::vector<std::uint8_t> AllByteValues() {
    std::vector<std::uint8_t> bytes(256);
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

// Reads from the port until count bytes came or the time is up.
std::vector<std::uint8_t> ReadPort(SerialPort& port, std::size_t count,
                                   std::chrono::milliseconds within = 5s) {
    std::vector<std::uint8_t> got;
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
        // Waits in slices of at most 50 ms so that the deadline is checked again. When nothing
        // came, the read is expected to give Ok with a count of 0, which adds nothing.
        pollfd p{port.Fd(), POLLIN, 0};
        ::poll(&p, 1, 50);
        std::uint8_t buf[512];
        // The read is limited by the buffer and not by count, so the result can be longer than
        // asked for.
        const auto r = port.ReadAvailable(buf, sizeof buf);
        EXPECT_EQ(r.Status, SerialPort::IoStatus::Ok) << port.ErrorString();
        got.insert(got.end(), buf, buf + r.Count);
    }
    return got;
}

} // namespace

TEST(SerialPort, EveryByteValuePassesUnchangedBothWays) {
    Pty pty;
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.Path(), 115200)) << port.ErrorString();

    // Twice through, so that CR, LF, XON, XOFF, ^C and the rest appear both
    // alone and next to each other.
    auto bytes = AllByteValues();
    auto twice = bytes;
    // The second run goes from 255 down to 0, so neighbours also meet in the opposite order and
    // 255 stands next to itself. The 512 bytes fit the terminal's buffer, so WriteAll can finish
    // before the master is read.
    twice.insert(twice.end(), bytes.rbegin(), bytes.rend());

    const auto w = port.WriteAll(twice.data(), twice.size(), 2s);
    ASSERT_EQ(w.Status, SerialPort::IoStatus::Ok) << port.ErrorString();
    EXPECT_EQ(w.Count, twice.size());
    EXPECT_EQ(pty.Read(twice.size()), twice);

    pty.Write(twice);
    EXPECT_EQ(ReadPort(port, twice.size()), twice);
}

TEST(SerialPort, KeepsTheSpeedItWasOpenedWith) {
    for (std::uint32_t baud : {1200u, 9600u, 57600u, 115200u}) {
        Pty pty;
        SerialPort port;
        ASSERT_TRUE(port.Open(pty.Path(), baud)) << port.ErrorString();
        EXPECT_EQ(port.BaudRate(), baud);
    }
}

TEST(SerialPort, RefusesWhatItCannotOpenWithAMessage) {
    Pty pty;
    // Has to be a writable array, as mkstemp puts the final name in place of the X's.
    char file[] = "/tmp/kqs-serial-XXXXXX";
    const int fd = ::mkstemp(file);
    ASSERT_GE(fd, 0);
    ::close(fd);

    // The rows fail for different reasons: no such path, a plain file that is no terminal, and a
    // good terminal with a speed that is refused.
    struct Case {
        std::string Path;
        std::uint32_t Baud;
        std::string Says;
    } cases[] = {
        {"/dev/kqs-no-such-port", 115200, "cannot open"},
        {file, 115200, "not a serial device"},
        {pty.Path(), 128000, "unsupported baud rate 128000"},
    };
    for (const auto& c : cases) {
        SerialPort port;
        EXPECT_FALSE(port.Open(c.Path, c.Baud)) << c.Path;
        EXPECT_FALSE(port.IsOpen());
        EXPECT_NE(port.ErrorString().find(c.Says), std::string::npos) << port.ErrorString();
        EXPECT_NE(port.ErrorString().find(c.Path), std::string::npos) << port.ErrorString();
    }
    std::remove(file);
}

TEST(SerialPort, APortInUseIsRefused) {
    Pty pty;
    SerialPort first;
    ASSERT_TRUE(first.Open(pty.Path(), 115200)) << first.ErrorString();
    SerialPort second;
    EXPECT_FALSE(second.Open(pty.Path(), 115200));
    EXPECT_NE(second.ErrorString().find("in use"), std::string::npos) << second.ErrorString();
    first.Close();
    // A refused open leaves the object usable for another try.
    EXPECT_TRUE(second.Open(pty.Path(), 115200)) << second.ErrorString();
}

// The exclusive flag outlives the descriptor: a port closed with it set
// refuses every later open but root's ("device busy").
TEST(SerialPort, ClosingReleasesTheExclusiveFlag) {
    Pty pty;
    // Asks through the test's own slave descriptor, which stays open after the port closes, so the
    // flag can still be read then. The starting -1 cannot pass for either flag value if the ioctl
    // fails.
    auto exclusive = [&] {
        int flag = -1;
        EXPECT_EQ(::ioctl(pty.Slave(), TIOCGEXCL, &flag), 0);
        return flag;
    };
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.Path(), 115200)) << port.ErrorString();
    EXPECT_EQ(exclusive(), 1);
    port.Close();
    EXPECT_EQ(exclusive(), 0);
}

TEST(SerialPort, ReportsTheOtherEndClosingAfterTheLastBytes) {
    Pty pty;
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.Path(), 115200)) << port.ErrorString();
    // Leaves the port holding the only slave descriptor.
    pty.CloseSlave();
    pty.Write({0x10, 0x02, 0x01});
    EXPECT_EQ(ReadPort(port, 3), (std::vector<std::uint8_t>{0x10, 0x02, 0x01}));
    pty.CloseMaster();

    // The hang-up wakes a poll at once and the read says so: a worker that
    // polls the port does not spin on it.
    pollfd p{port.Fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 1000), 1);
    // poll reports these two even though only POLLIN was requested.
    EXPECT_NE(p.revents & (POLLHUP | POLLERR), 0);
    std::uint8_t buf[16];
    EXPECT_EQ(port.ReadAvailable(buf, sizeof buf).Status, SerialPort::IoStatus::HungUp);
    const std::uint8_t frame[] = {0x10, 0x02};
    EXPECT_EQ(port.WriteAll(frame, sizeof frame, 1s).Status, SerialPort::IoStatus::HungUp);
}

TEST(SerialPort, FinishesAWriteLargerThanTheBuffer) {
    Pty pty;
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.Path(), 115200)) << port.ErrorString();
    std::vector<std::uint8_t> big(256 * 1024);
    // The i / 256 term shifts the pattern by one in each block: byte 0 is 0 and byte 256 is 1. A
    // lost or repeated block of 256 therefore shows.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 7 + i / 256);

    std::vector<std::uint8_t> got;
    // Has to run beside the write, since 256 KiB do not fit the terminal's buffer. The join below
    // must come before got is read.
    std::thread reader([&] { got = pty.Read(big.size(), 20s); });
    const auto w = port.WriteAll(big.data(), big.size(), 20s);
    reader.join();
    EXPECT_EQ(w.Status, SerialPort::IoStatus::Ok) << port.ErrorString();
    EXPECT_EQ(w.Count, big.size());
    EXPECT_TRUE(got == big);
}

TEST(SerialPort, AWriteNobodyTakesEndsInTimeOrOnTheWake) {
    Pty pty;
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.Path(), 115200)) << port.ErrorString();
    std::vector<std::uint8_t> big(4 * 1024 * 1024, 0x55);

    auto w = port.WriteAll(big.data(), big.size(), 100ms);
    EXPECT_EQ(w.Status, SerialPort::IoStatus::TimedOut);
    // Count tells how much the port took before time ran out, so a timed-out write may have sent
    // part of its data.
    EXPECT_GT(w.Count, 0u);
    EXPECT_LT(w.Count, big.size());

    // Starts at 1 and so is readable from the beginning. The buffer is still full from the first
    // write, so the second has to wait and ends on the wake, long before its 10 seconds.
    const int wake = ::eventfd(1, EFD_CLOEXEC);
    ASSERT_GE(wake, 0);
    w = port.WriteAll(big.data(), big.size(), 10s, wake);
    EXPECT_EQ(w.Status, SerialPort::IoStatus::Interrupted);
    ::close(wake);
}
