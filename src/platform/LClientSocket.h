#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class QTcpSocket;

// The TCP client the network link talks through. It lives on the main
// thread, and so do its events. Writes from other threads are queued to the
// main thread in order, and whatever was handed over before the socket is
// made inactive is written before it closes.
class LClientSocket : public QObject {
public:
    explicit LClientSocket(QObject* parent = nullptr);
    ~LClientSocket() override;

    void SetAddress(const QString& address) { Address_ = address; }
    [[nodiscard]] QString Address() const { return Address_; }
    void SetPort(std::uint16_t port) { Port_ = port; }
    [[nodiscard]] std::uint16_t Port() const { return Port_; }

    // Active: connecting or connected. Making it active while it is starts
    // nothing new; inactive writes what is pending, then closes.
    void SetActive(bool active);
    [[nodiscard]] bool Active() const;
    [[nodiscard]] bool Connected() const;

    std::function<void()> OnConnecting;
    std::function<void()> OnConnect;
    // Bytes are waiting; called again while the handler leaves some behind.
    std::function<void()> OnRead;
    // The code may be set to 0 to say the error is handled.
    std::function<void(int& errorCode)> OnError;
    std::function<void()> OnDisconnect;

    // Main thread. The bytes accepted, -1 when not connected.
    std::int64_t SendBuf(const std::uint8_t* data, std::size_t count);
    // Main thread. Up to max of the bytes waiting; 0 when none.
    std::int64_t ReceiveBuf(std::uint8_t* buffer, std::size_t max);
    [[nodiscard]] QString RemoteAddress() const;

    // Any thread: the bytes go out on the main thread, after those handed
    // over before them (at once when called there).
    void SendFromAnyThread(std::vector<std::uint8_t> bytes);
    // Main thread: writes what other threads handed over.
    void FlushPending();
    // Main thread: forgets what was handed over and not yet written.
    void DropPending();

private:
    void ReadAll();

    QTcpSocket* Socket_;
    QString Address_;
    std::uint16_t Port_ = 0;
    bool ReportedConnecting_ = false;

    // Guards Pending_ between the handing threads and the main thread.
    std::mutex PendingMutex_;
    std::vector<std::vector<std::uint8_t>> Pending_;
};
