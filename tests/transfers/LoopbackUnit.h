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
#include "support/LiveWindow.h"
#include "support/ModalLoops.h"
#include "support/EventWait.h"
#include "support/FileChoices.h"
#include "support/SimTransports.h"
#include "support/SimUnit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

// Every modal window runs its own nested loop as in the program; the
// progress window stays until its callers close it, the others are dismissed.
using ModalLoopPresenter = NestedModalPresenter;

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
