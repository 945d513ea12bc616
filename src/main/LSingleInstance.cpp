#include "main/LSingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <unistd.h>

namespace {
constexpr char RaiseToken[] = "raise\n";
constexpr int WaitMs = 1000;
} // namespace

QString LSingleInstance::DefaultKey() {
    return "kqs-editor";
}

LSingleInstance::LSingleInstance(const QString& key, QObject* parent)
    : QObject(parent), FName((key.isEmpty() ? DefaultKey() : key) + "-" + QString::number(getuid())) {}

LSingleInstance::~LSingleInstance() = default;

bool LSingleInstance::AskRunningCopy() {
    QLocalSocket socket;
    socket.connectToServer(FName);
    if (!socket.waitForConnected(WaitMs))
        return false;
    socket.write(RaiseToken);
    socket.waitForBytesWritten(WaitMs);
    socket.disconnectFromServer();
    return true;
}

bool LSingleInstance::Claim() {
    if (FServer)
        return true;
    // Two copies started at the same moment take turns here.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QLockFile lock(dir + "/" + FName + ".lock");
    lock.setStaleLockTime(5000);
    lock.tryLock(3000);

    if (AskRunningCopy())
        return false;
    // Nobody answers: a name left by a copy that crashed is ours to take.
    QLocalServer::removeServer(FName);
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServer->listen(FName)) {
        delete FServer;
        FServer = nullptr;
        // Without the socket the rule cannot hold; run rather than refuse.
        return true;
    }
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = FServer->nextPendingConnection()) {
            auto read = [this, s] {
                if (s->readAll().startsWith("raise"))
                    emit RaiseRequested();
            };
            connect(s, &QLocalSocket::readyRead, this, read);
            if (s->bytesAvailable() > 0)
                read();
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return true;
}
