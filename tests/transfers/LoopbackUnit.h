#pragma once
// Shared by the transfer suites that drive the real main window against the
// simulated unit over loopback TCP.
#include "dialogs/TfmProcess.h"
#include "main/TfmMain.h"
#include "platform/ControlsPresenter.h"
#include "platform/FilePresenter.h"
#include "platform/LClientSocket.h"
#include "support/SimTransports.h"
#include "support/SimUnit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

// A modal progress window runs its own loop until its callers close it, as
// the real one does; every other modal window is recorded and returns at once.
struct ModalLoopPresenter : LPresenter {
    QStringList modal;
    int ShowModal(QWidget* w) override {
        modal << w->objectName();
        if (w != fmProcess)
            return 0;
        w->show();
        QElapsedTimer t;
        t.start();
        while (w->isVisible() && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        return 0;
    }
    void Show(QWidget* w) override { w->show(); }
};

struct FileChoices : LFilePresenter {
    QString open, save;
    QStringList messages;
    QString OpenFile(const QString&) override { return open; }
    QString SaveFile(const QString&, const QString&) override { return save; }
    QString ChooseFolder() override { return {}; }
    void ShowMessage(const QString& text) override { messages << text; }
};

template <class Pred> bool WaitFor(Pred pred, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return pred();
}

inline SimBytes SomeImage(std::uint8_t seed) {
    SimBytes img = SimUnit::DefaultImage();
    for (std::size_t i = 16; i < 1540; i += 11)
        img[i] = static_cast<std::uint8_t>(seed * 7 + i);
    return img;
}

// The network link to a unit on loopback, through the whole handshake.
inline bool ConnectOverLoopback(SimTcpServer& server, int ms = 20000) {
    fmMain->UnitIp = 0x7F000001;
    fmMain->NetAddress = "127.0.0.1";
    fmMain->NetPort = server.Port();
    fmMain->AutoIp = false;
    fmMain->DeviceAddress = 1;
    fmMain->ActivateNetLink();
    if (!WaitFor([] { return fmMain->ClientSocket->Connected(); }))
        return false;
    fmMain->ConnectNet();
    return WaitFor(
        [] {
            return fmMain->Linked && fmMain->Find<QTimer>("tmInLevelDet")->isActive() &&
                   !fmProcess->isVisible();
        },
        ms);
}
