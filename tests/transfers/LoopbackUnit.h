#pragma once
// Shared by the transfer suites that drive the real main window against the
// simulated unit over loopback TCP.
#include "dialogs/TfmProcess.h"
#include "main/MainWindows.h"
#include "main/TfmMain.h"
#include "mainframe/MainFixture.h"
#include "platform/ControlsPresenter.h"
#include "platform/FilePresenter.h"
#include "platform/LClientSocket.h"
#include "protocol/UnitFile.h"
#include "support/SimTransports.h"
#include "support/SimUnit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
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

// A unit file holding one stored preset, for U01.
inline bool WriteOnePresetUnitFile(const QString& path) {
    UnitHeader h{};
    PresetSlotRecords records{};
    records[0][0] = 1;
    records[0][1] = StoredPresetMark;
    const ByteSeq bytes = UnitFile::Build(h, records, [](int slot) { return slot == 1; });
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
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

// The real main window and its windows, with a simulated unit behind a
// loopback server; T is the test base (plain or parameterised).
template <class T = ::testing::Test> class LoopbackUnitTest : public T {
protected:
    void SetUp() override {
        TestApp();
        qputenv("KQS_UNIT_ADDRESS", "127.0.0.1:1");
        SetPresenter(&presenter);
        CreateWindows();
        fmMain->Terminate = [] {};
        fmMain->Find<QTimer>("tmStartConnect")->stop();
        fmMain->SetTransferFilePresenter(&files);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        fmMain->Disconnect();
        DestroyWindows();
        SetPresenter(nullptr);
        qunsetenv("KQS_UNIT_ADDRESS");
    }
    // Image bytes 1..1567, as the unit streams them.
    ByteSeq ModelImage() {
        const auto b = fmMain->UnitControl->Image().Bytes();
        return ByteSeq(b.begin() + 1, b.begin() + 1568);
    }
    static ByteSeq Part(const SimBytes& s) { return ByteSeq(s.begin() + 1, s.begin() + 1568); }

    ModalLoopPresenter presenter;
    FileChoices files;
    QTemporaryDir dir;
    SimUnit unit;
    SimTcpServer server{unit};
};
