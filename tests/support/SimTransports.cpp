/*
 * Carries bytes between a SimUnit and its clients over TCP or a pseudo-terminal. Bytes read from a
 * client go into a SimPort's Feed; the unit answers through that port's sink, which hands chunks
 * to the transport's own thread, where a SimPump writes them with their delays and may end by
 * dropping the link. A port has to be released before the pump its sink leads to. SimThreadHost
 * creates, uses and deletes both transports on one extra thread through blocking calls.
 */
#include "SimTransports.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// ---------------------------------------------------------------------------------------------
// SimPump

SimPump::SimPump(Writer write, Dropper drop, QObject* parent)
    : QObject(parent), write_(std::move(write)), drop_(std::move(drop)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &SimPump::Run);
}

namespace {
qint64 NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

void SimPump::Push(const SimChunk& chunk) {
    if (dropped_)
        return;
    queue_.push_back(chunk);
    // An overlapping chunk's wait starts now, whatever stands before it. Two chunks of 100 ms
    // pushed together go out at about 100 and 200 ms, but with overlap set both go out at about
    // 100 ms.
    due_.push_back(chunk.overlap ? NowMs() + chunk.delayMs : 0);
    // With more than one chunk queued the timer already runs for the front one, and restarting it
    // would stretch that wait. Even a delay of 0 goes through the timer, so nothing is written or
    // dropped inside Push.
    if (queue_.size() == 1)
        timer_->start(FrontWait());
}

int SimPump::FrontWait() const {
    if (queue_.empty())
        return 0;
    if (queue_.front().overlap)
        return int(std::max<qint64>(0, due_.front() - NowMs()));
    return queue_.front().delayMs;
}

bool SimPump::Idle() const {
    return queue_.empty();
}

void SimPump::Run() {
    while (!queue_.empty() && !dropped_) {
        SimChunk c = queue_.front();
        queue_.pop_front();
        due_.pop_front();
        if (!c.bytes.empty())
            write_(c.bytes);
        // The bytes of a dropping chunk go out first. dropped_ is set and the queue emptied before
        // drop_ runs, because drop_ may tear down the connection; nothing here touches the queue
        // after it.
        if (c.drop) {
            dropped_ = true;
            queue_.clear();
            due_.clear();
            drop_();
            return;
        }
        if (!queue_.empty() && FrontWait() > 0) {
            timer_->start(FrontWait());
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// SimTcpServer

struct SimTcpServer::Client {
    QTcpSocket* socket = nullptr;
    SimPump* pump = nullptr;
    std::shared_ptr<SimPort> port;
};

SimTcpServer::SimTcpServer(SimUnit& unit, QObject* parent)
    : QObject(parent), unit_(unit), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &SimTcpServer::OnNewConnection);
}

SimTcpServer::~SimTcpServer() {
    // Ports first: their sinks point at pumps owned by the sockets.
    for (auto& c : clients_) {
        // Cut the signals before the port goes: the readyRead handler holds a raw port pointer.
        c->socket->disconnect(this);
        c->port.reset();
    }
}

bool SimTcpServer::Listen(quint16 port) {
    return server_->listen(QHostAddress::LocalHost, port);
}

bool SimTcpServer::Listen(const QString& hostPort, QString* error) {
    const qsizetype colon = hostPort.lastIndexOf(':');
    const QString host = colon < 0 ? hostPort : hostPort.left(colon);
    bool ok = true;
    const uint port = colon < 0 ? 0 : hostPort.mid(colon + 1).toUInt(&ok);
    if (host != "127.0.0.1" && host != "localhost") {
        if (error)
            *error = QStringLiteral("refusing to listen on %1: loopback (127.0.0.1) only").arg(host);
        return false;
    }
    // Checked before the cast, which would turn 70000 into 4464.
    if (!ok || port > 65535) {
        if (error)
            *error = QStringLiteral("bad port in %1").arg(hostPort);
        return false;
    }
    if (!Listen(static_cast<quint16>(port))) {
        if (error)
            *error = server_->errorString();
        return false;
    }
    return true;
}

quint16 SimTcpServer::Port() const {
    return server_->serverPort();
}

int SimTcpServer::ClientCount() const {
    return static_cast<int>(clients_.size());
}

// Works from a copy, since abort emits disconnected and Remove then erases from clients_ during
// the loop.
void SimTcpServer::DropClients() {
    std::vector<QTcpSocket*> sockets;
    for (auto& c : clients_)
        sockets.push_back(c->socket);
    for (QTcpSocket* s : sockets)
        s->abort();
}

void SimTcpServer::OnNewConnection() {
    // One signal may stand for several waiting connections.
    while (QTcpSocket* s = server_->nextPendingConnection()) {
        // Keeps small writes from being held back and joined, which would blur the chunk timing.
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto c = std::make_unique<Client>();
        c->socket = s;
        c->pump = new SimPump(
            [s](const SimBytes& b) {
                s->write(reinterpret_cast<const char*>(b.data()), static_cast<qint64>(b.size()));
                s->flush();
            },
            [s] { s->abort(); }, s);
        // The chunk is copied into the call and Deliver only compares the socket pointer, so a
        // call that arrives after Remove finds no client and is dropped.
        c->port = unit_.Open([this, s](const SimChunk& chunk) {
            // Emit may run on another thread: hand the chunk to ours.
            QMetaObject::invokeMethod(
                this, [this, s, chunk] { Deliver(s, chunk); }, Qt::AutoConnection);
        });
        SimPort* port = c->port.get();
        // The port outlives Feed: a reply only queues in the pump, and a drop follows later from
        // the pump's timer.
        connect(s, &QTcpSocket::readyRead, this, [s, port] {
            const QByteArray data = s->readAll();
            port->Feed(reinterpret_cast<const std::uint8_t*>(data.constData()),
                       static_cast<std::size_t>(data.size()));
        });
        connect(s, &QTcpSocket::disconnected, this, [this, s] { Remove(s); });
        clients_.push_back(std::move(c));
    }
}

void SimTcpServer::Deliver(QTcpSocket* socket, const SimChunk& chunk) {
    for (auto& c : clients_)
        if (c->socket == socket) {
            c->pump->Push(chunk);
            return;
        }
}

void SimTcpServer::Remove(QTcpSocket* socket) {
    auto it = std::find_if(clients_.begin(), clients_.end(),
                           [socket](const std::unique_ptr<Client>& c) { return c->socket == socket; });
    if (it == clients_.end())
        return;
    (*it)->port.reset();
    clients_.erase(it);
    socket->disconnect(this);
    // Remove runs inside the socket's own disconnected signal, hence the deferred deletion; the
    // pump, a child of the socket, goes with it.
    socket->deleteLater();
}

// ---------------------------------------------------------------------------------------------
// SimPty

SimPty::SimPty(SimUnit& unit, QObject* parent) : QObject(parent), unit_(unit) {}

SimPty::~SimPty() {
    Close();
}

bool SimPty::Open() {
    Close();
    char name[128] = {};
    termios tio{};
    // Raw mode passes bytes such as 0x03 through as data, and CLOCAL ignores modem lines.
    cfmakeraw(&tio);
    cfsetspeed(&tio, B115200);
    tio.c_cflag |= CLOCAL | CREAD;
    if (openpty(&master_, &slave_, name, &tio, nullptr) != 0) {
        master_ = slave_ = -1;
        return false;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    pump_ = new SimPump([this](const SimBytes& b) { Write(b); }, [this] { HangUp(0); }, this);
    port_ = unit_.Open([this](const SimChunk& chunk) {
        QMetaObject::invokeMethod(
            this,
            [this, chunk] {
                if (pump_)
                    pump_->Push(chunk);
            },
            Qt::AutoConnection);
    });
    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SimPty::OnReadable);
    return true;
}

void SimPty::Close() {
    port_.reset();
    if (notifier_) {
        // Deletion is deferred, so stop watching the descriptor before it is closed below.
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    if (pump_) {
        pump_->deleteLater();
        pump_ = nullptr;
    }
    // Closing the slave before the master makes the editor's side see the hang-up.
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    master_ = slave_ = -1;
}

// A hang-up discards what the editor has not read yet, so let the last reply drain first.
// The terminal hands written bytes to the reading side a little later, so an empty input
// queue only counts after a short while.
void SimPty::HangUp(int waitedMs) {
    int pending = 0;
    const bool busy = slave_ >= 0 && ::ioctl(slave_, FIONREAD, &pending) == 0 && pending > 0;
    // Looks again every 5 ms. With nothing pending it closes once 100 ms are counted; with bytes
    // still unread it gives up at 1000 ms.
    if (waitedMs < 1000 && (busy || waitedMs < 100)) {
        QTimer::singleShot(5, this, [this, waitedMs] { HangUp(waitedMs + 5); });
        return;
    }
    Close();
}

// Reads until the non-blocking master has nothing more; a blocking one would hold up the event
// loop here.
void SimPty::OnReadable() {
    std::uint8_t buf[512];
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            if (port_)
                port_->Feed(buf, static_cast<std::size_t>(n));
            if (master_ < 0) // a fault dropped the link while feeding
                return;
            continue;
        }
        return; // EAGAIN, or EIO while no one holds the slave open
    }
}

// The terminal may take only part of the bytes: if 40 of 60 go, the next pass offers the other 20.
// A full terminal holds this thread for up to 200 ms per wait.
void SimPty::Write(const SimBytes& bytes) {
    std::size_t done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{master_, POLLOUT, 0};
            if (::poll(&p, 1, 200) <= 0)
                return; // no reader drains the terminal: drop the rest
        } else {
            return;
        }
    }
}


// ---------------------------------------------------------------------------------------------
// SimThreadHost

SimThreadHost::SimThreadHost(SimUnit& unit) : unit_(unit), context_(new QObject) {
    context_->moveToThread(&thread_);
    thread_.start();
}

SimThreadHost::~SimThreadHost() {
    // The transports' timers and notifiers belong to the host thread, so they are deleted there
    // while its loop still runs; quit comes after.
    Run([this] {
        delete tcp_;
        delete pty_;
        delete context_;
    });
    thread_.quit();
    thread_.wait();
}

// Blocks until f is done, so callers may capture locals by reference. Calling it from the host
// thread itself would deadlock.
void SimThreadHost::Run(const std::function<void()>& f) {
    QMetaObject::invokeMethod(context_, f, Qt::BlockingQueuedConnection);
}

bool SimThreadHost::ListenTcp(quint16 port) {
    bool ok = false;
    Run([&] {
        if (!tcp_)
            tcp_ = new SimTcpServer(unit_);
        ok = tcp_->Listen(port);
        port_ = tcp_->Port();
    });
    return ok;
}

bool SimThreadHost::OpenPty() {
    bool ok = false;
    Run([&] {
        if (!pty_)
            pty_ = new SimPty(unit_);
        ok = pty_->Open();
        path_ = pty_->SlavePath();
    });
    return ok;
}

int SimThreadHost::ClientCount() {
    int n = 0;
    // clients_ has no lock, so it is counted on its own thread. The terminal is not included.
    Run([&] { n = tcp_ ? tcp_->ClientCount() : 0; });
    return n;
}

void SimThreadHost::DropClients() {
    Run([this] {
        if (tcp_)
            tcp_->DropClients();
        if (pty_)
            pty_->Close();
    });
}
