#pragma once

// Transports for the simulated unit, on the Qt event loop of the thread that creates them:
// a TCP server bound to loopback only, and a pseudo-terminal whose slave side the serial
// link opens.

#include "SimUnit.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <deque>
#include <functional>
#include <memory>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;
class QTimer;

// Writes a port's chunks in order, keeping each chunk's delay after the previous one.
class SimPump : public QObject {
    Q_OBJECT
public:
    using Writer = std::function<void(const SimBytes&)>;
    using Dropper = std::function<void()>;
    SimPump(Writer write, Dropper drop, QObject* parent = nullptr);
    // On the pump's thread.
    void Push(const SimChunk& chunk);
    bool Idle() const;

private:
    void Run();

    // Milliseconds from now until the front chunk is due.
    int FrontWait() const;

    Writer write_;
    Dropper drop_;
    std::deque<SimChunk> queue_;
    // Per queued chunk: when an overlapping chunk is due (steady ms), else 0.
    std::deque<qint64> due_;
    QTimer* timer_;
    bool dropped_ = false;
};

class SimTcpServer : public QObject {
    Q_OBJECT
public:
    explicit SimTcpServer(SimUnit& unit, QObject* parent = nullptr);
    ~SimTcpServer() override;
    // Binds 127.0.0.1 only; port 0 picks a free port. False when the port is taken.
    bool Listen(quint16 port = 0);
    // As above from "HOST:PORT"; any host but 127.0.0.1 or localhost is refused.
    bool Listen(const QString& hostPort, QString* error);
    quint16 Port() const;
    int ClientCount() const;
    // Closes every client connection; the server goes on listening.
    void DropClients();

private:
    struct Client;
    void OnNewConnection();
    void Deliver(QTcpSocket* socket, const SimChunk& chunk);
    void Remove(QTcpSocket* socket);

    SimUnit& unit_;
    QTcpServer* server_;
    std::vector<std::unique_ptr<Client>> clients_;
};

class SimPty : public QObject {
    Q_OBJECT
public:
    explicit SimPty(SimUnit& unit, QObject* parent = nullptr);
    ~SimPty() override;
    // Opens a pseudo-terminal in raw mode at 115200 baud; false on failure.
    bool Open();
    // Path of the side the editor opens, as /dev/pts/N.
    QString SlavePath() const { return slavePath_; }
    bool IsOpen() const { return master_ >= 0; }
    // Hangs up: closes the unit's side.
    void Close();

private:
    void OnReadable();
    void HangUp(int waitedMs);
    void Write(const SimBytes& bytes);

    SimUnit& unit_;
    int master_ = -1;
    int slave_ = -1; // kept open so the master never sees a hang-up between editor opens
    QString slavePath_;
    QSocketNotifier* notifier_ = nullptr;
    SimPump* pump_ = nullptr;
    std::shared_ptr<SimPort> port_;
};

// The transports on a thread of their own, for tests whose main thread blocks (a modal
// window in a reply handler, a link worker waiting on the main thread).
class SimThreadHost {
public:
    explicit SimThreadHost(SimUnit& unit);
    ~SimThreadHost();
    SimThreadHost(const SimThreadHost&) = delete;
    SimThreadHost& operator=(const SimThreadHost&) = delete;

    bool ListenTcp(quint16 port = 0); // 127.0.0.1 only
    quint16 Port() const { return port_; }
    bool OpenPty();
    QString SlavePath() const { return path_; }
    int ClientCount();
    // Closes every TCP client and hangs up the terminal.
    void DropClients();

private:
    void Run(const std::function<void()>& f); // on the host thread, waiting for it

    SimUnit& unit_;
    QThread thread_;
    QObject* context_;
    SimTcpServer* tcp_ = nullptr; // owned; lives and dies on the host thread
    SimPty* pty_ = nullptr;
    quint16 port_ = 0;
    QString path_;
};

