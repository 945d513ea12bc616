#pragma once
// One running copy per user session: the first copy listens on a local socket
// in the user's private runtime folder; a later copy finds it there, asks it
// to come to the front and ends.
#include <QObject>
#include <QString>

class QLocalServer;

class LSingleInstance : public QObject {
    Q_OBJECT
public:
    // An empty key gives the program's own name for this session's display.
    explicit LSingleInstance(const QString& key = {}, QObject* parent = nullptr);
    ~LSingleInstance() override;

    // True when this copy is the first (and now listens), or when the rule
    // cannot hold (no private folder); false when another copy answered,
    // which has then been asked to come to the front.
    bool Claim();
    // The socket's full path, inside RuntimeFolder(); empty without one.
    QString ServerName() const { return FName; }
    static QString DefaultKey();
    // XDG_RUNTIME_DIR when it is ours and private, else a 0700 folder of our
    // own under the temporary folder; empty when neither can be had safely.
    static QString RuntimeFolder();

signals:
    // Another copy was started and has ended.
    void RaiseRequested();

private:
    bool AskRunningCopy();
    QString FName;
    QLocalServer* FServer = nullptr;
};
