#include "platform/LClientSocket.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QTcpSocket>
#include <QThread>

namespace {
// How long closing may wait for the last bytes to leave.
constexpr int CloseWaitMs = 1000;
} // namespace

LClientSocket::LClientSocket(QObject* parent) : QObject(parent), Socket_(new QTcpSocket(this)) {
    connect(Socket_, &QAbstractSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        const bool starting =
            state == QAbstractSocket::HostLookupState || state == QAbstractSocket::ConnectingState;
        if (starting && !ReportedConnecting_) {
            ReportedConnecting_ = true;
            if (OnConnecting)
                OnConnecting();
        }
        if (state == QAbstractSocket::UnconnectedState)
            ReportedConnecting_ = false;
    });
    connect(Socket_, &QAbstractSocket::connected, this, [this] {
        if (OnConnect)
            OnConnect();
        FlushPending();
    });
    connect(Socket_, &QIODevice::readyRead, this, [this] { ReadAll(); });
    connect(Socket_, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        int code = static_cast<int>(error) + 1; // 0 is "handled"
        if (OnError)
            OnError(code);
    });
    connect(Socket_, &QAbstractSocket::disconnected, this, [this] {
        if (OnDisconnect)
            OnDisconnect();
    });
}

LClientSocket::~LClientSocket() {
    // No events into a half-destroyed owner.
    Socket_->disconnect(this);
    Socket_->abort();
}

bool LClientSocket::Active() const {
    return Socket_->state() != QAbstractSocket::UnconnectedState;
}

bool LClientSocket::Connected() const {
    return Socket_->state() == QAbstractSocket::ConnectedState;
}

void LClientSocket::SetActive(bool active) {
    if (active) {
        if (Active())
            return;
        Socket_->connectToHost(Address_, Port_);
        return;
    }
    if (!Active())
        return;
    FlushPending();
    if (Connected()) {
        Socket_->flush();
        Socket_->disconnectFromHost();
        if (Socket_->state() != QAbstractSocket::UnconnectedState)
            (void)Socket_->waitForDisconnected(CloseWaitMs);
    }
    Socket_->abort();
    DropPending();
}

std::int64_t LClientSocket::SendBuf(const std::uint8_t* data, std::size_t count) {
    if (!Connected())
        return -1;
    return Socket_->write(reinterpret_cast<const char*>(data), static_cast<qint64>(count));
}

std::int64_t LClientSocket::ReceiveBuf(std::uint8_t* buffer, std::size_t max) {
    const auto n = Socket_->read(reinterpret_cast<char*>(buffer), static_cast<qint64>(max));
    return n < 0 ? 0 : n;
}

QString LClientSocket::RemoteAddress() const {
    return Socket_->peerAddress().toString();
}

void LClientSocket::SendFromAnyThread(std::vector<std::uint8_t> bytes) {
    {
        std::lock_guard lock(PendingMutex_);
        Pending_.push_back(std::move(bytes));
    }
    // On the socket's own thread they need not wait for the event loop.
    if (QThread::currentThread() == thread()) {
        FlushPending();
        return;
    }
    QMetaObject::invokeMethod(
        this, [this] { FlushPending(); }, Qt::QueuedConnection);
}

void LClientSocket::FlushPending() {
    std::vector<std::vector<std::uint8_t>> batch;
    {
        std::lock_guard lock(PendingMutex_);
        // Bytes handed over while the connection is being made go out once
        // it stands; with no connection at all they are dropped.
        if (Active() && !Connected())
            return;
        batch.swap(Pending_);
    }
    for (const auto& bytes : batch)
        (void)SendBuf(bytes.data(), bytes.size());
}

void LClientSocket::DropPending() {
    std::lock_guard lock(PendingMutex_);
    Pending_.clear();
}

void LClientSocket::ReadAll() {
    // Qt signals new data once; what a handler leaves would wait for the
    // next segment, so it is offered again until it is taken.
    while (OnRead && Socket_->bytesAvailable() > 0) {
        const auto before = Socket_->bytesAvailable();
        OnRead();
        if (Socket_->bytesAvailable() >= before)
            break;
    }
}
