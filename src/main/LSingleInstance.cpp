#include "main/LSingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char RaiseToken[] = "raise\n";
constexpr int WaitMs = 1000;

// A folder only this user can reach: ours, a real folder, no access for others.
bool Private(const QByteArray& path) {
    struct stat st {};
    return !path.isEmpty() && lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

// The display this copy shows on: copies on two displays are two sessions.
QString DisplayName() {
    QString d = QString::fromLocal8Bit(qgetenv("WAYLAND_DISPLAY"));
    if (d.isEmpty())
        d = QString::fromLocal8Bit(qgetenv("DISPLAY"));
    QString out;
    for (QChar c : d)
        out += c.isLetterOrNumber() ? c : QChar(u'_');
    return out;
}
} // namespace

QString LSingleInstance::DefaultKey() {
    const QString display = DisplayName();
    return display.isEmpty() ? QStringLiteral("kqs-editor") : "kqs-editor-" + display;
}

QString LSingleInstance::RuntimeFolder() {
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (Private(xdg))
        return QFile::decodeName(xdg);
    const QByteArray own = QFile::encodeName(QDir::tempPath() + "/kqs-editor-" + QString::number(getuid()));
    // mkdir fails when the name exists; whatever is there must pass the test.
    mkdir(own.constData(), 0700);
    return Private(own) ? QFile::decodeName(own) : QString();
}

LSingleInstance::LSingleInstance(const QString& key, QObject* parent) : QObject(parent) {
    const QString dir = RuntimeFolder();
    if (!dir.isEmpty())
        FName = dir + "/" + (key.isEmpty() ? DefaultKey() : key);
}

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
    // Without a private folder the socket could be taken by anyone; run rather than refuse.
    if (FName.isEmpty()) {
        std::fprintf(stderr, "kqs-editor: no private folder for the single-copy rule (neither XDG_RUNTIME_DIR "
                             "nor the temporary folder will do): more than one copy may run\n");
        return true;
    }
    // Two copies started at the same moment take turns here.
    QLockFile lock(FName + ".lock");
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
        std::fprintf(stderr, "kqs-editor: cannot listen on %s for the single-copy rule: more than one copy may run\n",
                     QFile::encodeName(FName).constData());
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
