/*
 * Gives the socket tests a peer that lives on the test's own event loop. Signal handlers fill
 * Peer, Received and PeerClosed, so these change only while events are pumped.
 */
#pragma once

#include "support/EventWait.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdint>
#include <vector>

// A TCP peer on 127.0.0.1 that takes one connection and records what it reads.
class LoopbackServer {
public:
    LoopbackServer() {
        // Port 0 lets the system pick a free port, which Port then reports, so tests do not clash
        // over a fixed number.
        Server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&Server, &QTcpServer::newConnection, [this] {
            Peer = Server.nextPendingConnection();
            QObject::connect(Peer, &QIODevice::readyRead, [this] {
                const auto bytes = Peer->readAll();
                Received.insert(Received.end(), bytes.begin(), bytes.end());
            });
            QObject::connect(Peer, &QAbstractSocket::disconnected, [this] { PeerClosed = true; });
        });
    }
    [[nodiscard]] std::uint16_t Port() const { return Server.serverPort(); }
    // Sends one segment and waits until it has left.
    void Write(const std::vector<std::uint8_t>& bytes) {
        // Needs a connected peer: Peer is null until the first connection has been taken.
        Peer->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        Peer->flush();
        (void)Peer->waitForBytesWritten(1000);
    }

    QTcpServer Server;
    QTcpSocket* Peer = nullptr;
    std::vector<std::uint8_t> Received;
    bool PeerClosed = false;
};
