#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <unistd.h>
#include <vector>

// A pseudo-terminal: the test plays the unit on the master side, the code
// under test opens the slave's path as its serial port.
class Pty {
public:
    Pty() {
        char name[256] = {};
        if (::openpty(&Master_, &Slave_, name, nullptr, nullptr) != 0) {
            ADD_FAILURE() << "openpty failed";
            return;
        }
        Path_ = name;
        ::fcntl(Master_, F_SETFL, ::fcntl(Master_, F_GETFL) | O_NONBLOCK);
    }
    ~Pty() {
        CloseMaster();
        if (Slave_ >= 0)
            ::close(Slave_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    [[nodiscard]] const std::string& Path() const { return Path_; }
    [[nodiscard]] int Master() const { return Master_; }
    [[nodiscard]] int Slave() const { return Slave_; }

    void CloseMaster() {
        if (Master_ >= 0)
            ::close(Master_);
        Master_ = -1;
    }
    // The test's own slave descriptor keeps the pty alive until the code
    // under test opens it; it may be dropped afterwards.
    void CloseSlave() {
        if (Slave_ >= 0)
            ::close(Slave_);
        Slave_ = -1;
    }

    void Write(const std::vector<std::uint8_t>& bytes) const {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(Master_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            pollfd p{Master_, POLLOUT, 0};
            ASSERT_GE(::poll(&p, 1, 1000), 0);
        }
    }

    // Reads until count bytes came or the time is up.
    [[nodiscard]] std::vector<std::uint8_t>
    Read(std::size_t count, std::chrono::milliseconds within = std::chrono::seconds(5)) const {
        std::vector<std::uint8_t> got;
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (got.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            pollfd p{Master_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                continue;
            std::uint8_t buf[4096];
            const ssize_t n = ::read(Master_, buf, std::min(sizeof buf, count - got.size()));
            if (n > 0)
                got.insert(got.end(), buf, buf + n);
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                break;
        }
        return got;
    }

    // Whatever arrives within the time given.
    [[nodiscard]] std::vector<std::uint8_t> Drain(std::chrono::milliseconds within) const {
        return Read(1 << 20, within);
    }

private:
    int Master_ = -1;
    int Slave_ = -1;
    std::string Path_;
};
