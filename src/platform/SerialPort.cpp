/*
 * Runs one terminal device through termios, poll and a non-blocking descriptor. Open checks the
 * requested settings, claims the device, puts it in raw mode and reads the result back; Fd_ is set
 * at the very end, so a value of -1 means closed everywhere else. The owner then sleeps in Wait
 * and moves bytes with ReadAvailable and WriteAll, which loop over partial transfers and report
 * how far they got. Failures leave their text in Error_ through Fail, while the returned status
 * says whether the device is gone or the call merely failed.
 */
#include "platform/SerialPort.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Pairs a plain rate with its termios constant, which need not be equal to the number itself.
struct BaudEntry {
    std::uint32_t Baud;
    speed_t Code;
};

// Searched in both directions, by SpeedCode and BaudOf. A rate without a row here is refused by
// Open, and a device running at one makes BaudRate return 0.
constexpr BaudEntry BaudTable[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

// Leaves code unset when the rate is unknown, so check the result before using it.
bool SpeedCode(std::uint32_t baud, speed_t& code) {
    for (const auto& e : BaudTable) {
        if (e.Baud == baud) {
            code = e.Code;
            return true;
        }
    }
    return false;
}

std::uint32_t BaudOf(speed_t code) {
    for (const auto& e : BaudTable) {
        if (e.Code == code)
            return e.Baud;
    }
    return 0;
}

// Errors that mean the device itself is gone. Callers turn these into HungUp and other errors into
// Failed.
bool IsGone(int error) {
    return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE;
}

} // namespace

SerialPort::~SerialPort() {
    Close();
}

bool SerialPort::IsSupportedBaud(std::uint32_t baud) {
    speed_t code;
    return SpeedCode(baud, code);
}

// Pass 0 when there is no system error to explain; otherwise its text is added, as in "Serial port
// /dev/ttyUSB0: write failed: Input/output error".
void SerialPort::Fail(const std::string& what, int error) {
    Error_ = "Serial port " + Path_ + ": " + what;
    if (error != 0)
        Error_ += ": " + std::string(std::strerror(error));
}

bool SerialPort::Open(const std::string& path, std::uint32_t baud, std::uint8_t byteSize, Parity parity,
                      StopBits stopBits) {
    // A port still open is released first, even if the new settings are then refused.
    Close();
    Path_ = path;
    Error_.clear();

    speed_t speed;
    if (!SpeedCode(baud, speed)) {
        Fail("unsupported baud rate " + std::to_string(baud), 0);
        return false;
    }
    tcflag_t size;
    switch (byteSize) {
    case 5:
        size = CS5;
        break;
    case 6:
        size = CS6;
        break;
    case 7:
        size = CS7;
        break;
    case 8:
        size = CS8;
        break;
    default:
        Fail("unsupported byte size " + std::to_string(byteSize), 0);
        return false;
    }

    // O_NOCTTY keeps the device from becoming the controlling terminal, O_NONBLOCK keeps the open
    // from waiting for carrier, and O_CLOEXEC keeps child processes from holding the port.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Fail("cannot open", errno);
        return false;
    }
    bool exclusive = false;
    // Way out for every failure after the open. Fd_ is not set yet, so Close would not release
    // this descriptor. The error arrives by value, so the calls here cannot change it.
    auto giveUp = [&](const std::string& what, int error) {
        Fail(what, error);
        if (exclusive)
            ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return false;
    };
    if (!::isatty(fd))
        return giveUp("not a serial device", 0);
    // Another program (or another editor) on the same port would steal bytes.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return giveUp("in use by another program", errno == EWOULDBLOCK ? 0 : errno);
    // Set after the lock is won, so that giving up on a busy port does not clear the other
    // program's flag. A refusal is tolerated and merely remembered.
    exclusive = ::ioctl(fd, TIOCEXCL) == 0;

    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return giveUp("cannot read the line settings", errno);
    ::cfmakeraw(&tio);
    // cfmakeraw does not clear all of these: IXOFF, IXANY and INPCK would keep their earlier
    // state.
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP);
    // Cleared before the new bits go in, because CSIZE is a field of several bits: adding CS7 to a
    // leftover CS8 would still read as CS8.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= size | CLOCAL | CREAD;
    if (parity != Parity::None) {
        // PARENB alone means even parity; PARODD turns it into odd.
        tio.c_cflag |= PARENB;
        if (parity == Parity::Odd)
            tio.c_cflag |= PARODD;
    }
    if (stopBits == StopBits::Two)
        tio.c_cflag |= CSTOPB;
    // Reads return what is there; with O_NONBLOCK an empty read is EAGAIN,
    // so a read of 0 bytes means the line hung up.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    // These change the local structure; the device sees the speed at tcsetattr.
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0)
        return giveUp("cannot set the baud rate", errno);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        return giveUp("cannot write the line settings", errno);
    // tcsetattr succeeds when any part was taken; check what counts.
    termios now{};
    if (::tcgetattr(fd, &now) != 0)
        return giveUp("cannot read the line settings", errno);
    if (::cfgetospeed(&now) != speed || (now.c_cflag & CSIZE) != size ||
        (now.c_lflag & (ICANON | ISIG | ECHO)) != 0 || (now.c_iflag & (IXON | ICRNL | INLCR | IGNCR)) != 0)
        return giveUp("the device does not take the line settings", 0);
    ::tcflush(fd, TCIOFLUSH);
    // From here on Close owns the descriptor.
    Fd_ = fd;
    return true;
}

// Discards unsent output instead of draining it. Closing the descriptor also drops the lock taken
// in Open. Path_ and Error_ stay readable, and a second call does nothing.
void SerialPort::Close() {
    if (Fd_ < 0)
        return;
    ::tcflush(Fd_, TCIOFLUSH);
    // The exclusive flag stays on the terminal after the last close; left
    // set, nobody but root could open the port again.
    ::ioctl(Fd_, TIOCNXCL);
    ::close(Fd_);
    Fd_ = -1;
}

std::uint32_t SerialPort::BaudRate() const {
    if (Fd_ < 0)
        return 0;
    termios tio{};
    if (::tcgetattr(Fd_, &tio) != 0)
        return 0;
    return BaudOf(::cfgetospeed(&tio));
}

void SerialPort::Purge() {
    if (Fd_ >= 0)
        ::tcflush(Fd_, TCIOFLUSH);
}

SerialPort::WaitResult SerialPort::Wait(int wakeFd, std::chrono::milliseconds timeout) {
    WaitResult result;
    // Fixed once, so that signals do not stretch the wait: 100 ms interrupted after 40 leaves
    // about 60.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pollfd fds[2] = {{Fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // poll takes a negative timeout as endless, so a deadline already passed must become 0.
        const int ready =
            ::poll(fds, 2, static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, INT_MAX)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            Fail("wait failed", errno);
            result.Failed = true;
            return result;
        }
        // A hang-up counts as ready too, so the owner goes on to read and finds the end.
        result.PortReady = fds[0].revents != 0;
        result.PortHungUp = (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        result.WakeReadable = (fds[1].revents & POLLIN) != 0;
        return result;
    }
}

SerialPort::IoResult SerialPort::WriteAll(const std::uint8_t* data, std::size_t count,
                                          std::chrono::milliseconds timeout, int wakeFd) {
    IoResult result;
    if (Fd_ < 0) {
        Error_ = "Serial port is not open";
        result.Status = IoStatus::Failed;
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (result.Count < count) {
        // Continues after what was taken: if 64 of 100 bytes went out, the next call offers the 36
        // from data + 64.
        const ssize_t n = ::write(Fd_, data + result.Count, count - result.Count);
        if (n > 0) {
            result.Count += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            // Kept because errno may change while Fail builds its text, and it is needed again
            // below.
            const int error = errno;
            Fail("write failed", error);
            result.Status = IsGone(error) ? IoStatus::HungUp : IoStatus::Failed;
            return result;
        }
        // The output buffer is full: wait for room, for the wake, or the end.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.Status = IoStatus::TimedOut;
            return result;
        }
        pollfd fds[2] = {{Fd_, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
        // Without a wake descriptor the second entry is left out.
        const int ready = ::poll(fds, wakeFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            Fail("wait for the device failed", errno);
            result.Status = IoStatus::Failed;
            return result;
        }
        // After a timeout or a signal the write is tried once more before the deadline check ends
        // the loop.
        if (ready <= 0)
            continue;
        // The wake wins even when there is room; Count tells how much was already written.
        if (wakeFd >= 0 && (fds[1].revents & POLLIN) != 0) {
            result.Status = IoStatus::Interrupted;
            return result;
        }
        // If room is reported along with the error, the next write decides and supplies the errno.
        if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (fds[0].revents & POLLOUT) == 0) {
            Fail("the device hung up", 0);
            result.Status = IoStatus::HungUp;
            return result;
        }
    }
    return result;
}

SerialPort::IoResult SerialPort::ReadAvailable(std::uint8_t* buffer, std::size_t capacity) {
    IoResult result;
    if (Fd_ < 0) {
        Error_ = "Serial port is not open";
        result.Status = IoStatus::Failed;
        return result;
    }
    while (result.Count < capacity) {
        const ssize_t n = ::read(Fd_, buffer + result.Count, capacity - result.Count);
        if (n > 0) {
            result.Count += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing more is waiting, which is Ok even with a Count of 0.
        if (n < 0 && errno == EAGAIN)
            return result;
        // A read of 0 sets no errno, so a stale value must not reach the text.
        const int error = n == 0 ? 0 : errno;
        if (n == 0 || IsGone(error)) {
            Fail("the device hung up", error);
            // Bytes read before the end are handed over first; the next
            // read reports the end.
            if (result.Count == 0)
                result.Status = IoStatus::HungUp;
            return result;
        }
        // As with a hang-up, bytes already read are returned as Ok, though Error_ is set.
        Fail("read failed", error);
        if (result.Count == 0)
            result.Status = IoStatus::Failed;
        return result;
    }
    return result;
}
