#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

// One serial device opened in raw mode: every byte passes as it is (no
// CR/LF mapping, no XON/XOFF, no signal characters), no flow control,
// receiver on, modem lines ignored. Non-blocking; the owner polls Fd().
//
// Not thread-safe: one thread at a time uses an open port.
class SerialPort {
public:
    enum class Parity : std::uint8_t { None = 0, Odd = 1, Even = 2 };
    enum class StopBits : std::uint8_t { One = 0, Two = 2 };

    enum class IoStatus {
        Ok,          // all bytes written / the bytes waiting read (maybe none)
        TimedOut,    // the port took no more bytes within the time given
        Interrupted, // the wake descriptor became readable
        HungUp,      // the device went away or its other end closed
        Failed,      // any other error; see ErrorString
    };

    struct IoResult {
        IoStatus Status = IoStatus::Ok;
        std::size_t Count = 0; // bytes moved, also on failure
    };

    SerialPort() = default;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;
    ~SerialPort();

    // Opens an existing device for reading and writing, exclusively, and sets
    // its line. False with ErrorString set when the device cannot be opened,
    // is not a terminal, or does not take the settings.
    [[nodiscard]] bool Open(const std::string& path, std::uint32_t baud, std::uint8_t byteSize = 8,
                            Parity parity = Parity::None, StopBits stopBits = StopBits::One);
    void Close();
    [[nodiscard]] bool IsOpen() const { return Fd_ >= 0; }
    [[nodiscard]] int Fd() const { return Fd_; }
    [[nodiscard]] const std::string& Path() const { return Path_; }
    [[nodiscard]] const std::string& ErrorString() const { return Error_; }

    // The speed the device reports now, in baud; 0 when it cannot be read.
    [[nodiscard]] std::uint32_t BaudRate() const;
    // Drops what is waiting in both directions.
    void Purge();

    struct WaitResult {
        bool Failed = false;       // the wait itself failed; see ErrorString
        bool PortReady = false;    // bytes, or the end of the line, to read
        bool PortHungUp = false;   // the device reports a hang-up or an error
        bool WakeReadable = false; // wakeFd became readable
        [[nodiscard]] bool TimedOut() const { return !Failed && !PortReady && !WakeReadable; }
    };

    // Waits up to timeout for the port to have something to read or for
    // wakeFd to become readable; wakeFd is not read.
    [[nodiscard]] WaitResult Wait(int wakeFd, std::chrono::milliseconds timeout);

    // Writes every byte, waiting for room up to timeout in all. Returns early
    // (Interrupted) when wakeFd, if given, becomes readable; it is not read.
    [[nodiscard]] IoResult WriteAll(const std::uint8_t* data, std::size_t count,
                                    std::chrono::milliseconds timeout, int wakeFd = -1);
    // Reads what is waiting, up to capacity, without blocking. HungUp when
    // the device is gone and nothing is left to read.
    [[nodiscard]] IoResult ReadAvailable(std::uint8_t* buffer, std::size_t capacity);

    // Whether the terminal layer knows this speed.
    [[nodiscard]] static bool IsSupportedBaud(std::uint32_t baud);

private:
    void Fail(const std::string& what, int error);

    int Fd_ = -1;
    std::string Path_;
    std::string Error_;
};
