#pragma once
// One running copy per user: the first copy listens on a local socket; a
// later copy finds it there, asks it to come to the front and ends.
#include <QObject>
#include <QString>

class QLocalServer;

class LSingleInstance : public QObject {
    Q_OBJECT
public:
    // An empty key gives the program's own per-user name.
    explicit LSingleInstance(const QString& key = {}, QObject* parent = nullptr);
    ~LSingleInstance() override;

    // True when this copy is the first (and now listens); false when another
    // copy answered, which has then been asked to come to the front.
    bool Claim();
    QString ServerName() const { return FName; }
    static QString DefaultKey();

signals:
    // Another copy was started and has ended.
    void RaiseRequested();

private:
    bool AskRunningCopy();
    QString FName;
    QLocalServer* FServer = nullptr;
};
