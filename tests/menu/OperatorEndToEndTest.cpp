// One operator's session against the simulated unit on loopback TCP: start,
// connect from the menu, recall a preset, switch the language, save a preset
// file, load it back, exit.
#include "MenuFixture.h"

#include "dialogs/TfmExit.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "dialogs/TfmRecallPreset.h"
#include "dialogs/TfmStoreName.h"
#include "platform/FilePresenter.h"
#include "platform/LHidController.h"
#include "platform/MemoryHidBackend.h"
#include "support/EventWait.h"
#include "support/FileChoices.h"
#include "support/SimTransports.h"
#include "support/SimUnit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Modal windows open and stay open; the test's own loop runs them.
struct OpenWindows : LPresenter {
    QStringList modal;
    int ShowModal(QWidget* w) override {
        modal << w->objectName();
        w->show();
        return 0;
    }
    void Show(QWidget* w) override { w->show(); }
};

// Marks inside what the controls can show: a fill stores a value its
// slider had to clamp back into the model.
SimBytes Ballad() {
    SimBytes img = SimUnit::DefaultImage();
    for (int ch = 0; ch < 3; ++ch)
        for (int band = 0; band < (ch < 2 ? 20 : 10); ++band)
            img[8 + 232 * ch + 6 * band] = static_cast<std::uint8_t>(30 + (band * 11 + ch * 5) % 180);
    // And past the effect block: Out2 muted, the microphones' master volume.
    img[1548] |= 0x10;
    img[1556] = 77;
    return img;
}

} // namespace

class OperatorEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(server.Listen());
        ASSERT_TRUE(dir.isValid());
        // The operator's setting: the unit is on loopback.
        qputenv("KQS_UNIT_ADDRESS", QByteArray("127.0.0.1:") + QByteArray::number(server.Port()));
        SetPresenter(&presenter);
        CreateWindows();
        qunsetenv("KQS_UNIT_ADDRESS");
        fmMain->Terminate = [this] { ++terminated; };
        // No USB unit and no serial port here: the search finds the network unit.
        fmMain->Session().SetHidController(std::make_unique<LHidController>(std::make_shared<MemoryHidBackend>()));
        fmNetwork->Host.ListPorts = [] { return std::vector<SerialPortEntry>{}; };
        fmMain->Find<QTimer>("tmStartConnect")->stop();
        fmMain->SetTransferFilePresenter(&files);
    }
    void TearDown() override {
        if (fmMain) {
            fmMain->SetTransferFilePresenter(nullptr);
            fmMain->Disconnect();
        }
        DestroyWindows();
        SetPresenter(nullptr);
    }
    void Choose(const char* item) { fmMain->Find<LMenuItem>(item)->Click(); }
    QString Caption(const char* name) {
        QObject* o = fmMain->FindObject(name);
        if (auto* l = qobject_cast<LLabel*>(o))
            return l->Caption();
        if (auto* b = qobject_cast<LControlBase*>(o))
            return b->Caption();
        if (auto* m = qobject_cast<LMenuItem*>(o))
            return m->Caption();
        return {};
    }
    ByteSeq ModelImage() {
        const auto b = fmMain->UnitControl->Image().Bytes();
        return ByteSeq(b.begin() + 1, b.begin() + 1568);
    }
    static ByteSeq Part(const SimBytes& s) { return ByteSeq(s.begin() + 1, s.begin() + 1568); }
    bool Settled() {
        return fmMain->Session().Conn().Linked && fmMain->Find<QTimer>("tmInLevelDet")->isActive() &&
               !fmProcess->isVisible() && fmMain->Transfers().State() == 0;
    }

    OpenWindows presenter;
    FileChoices files;
    QTemporaryDir dir;
    SimUnit unit;
    SimTcpServer server{unit};
    int terminated = 0;
};

TEST_F(OperatorEndToEnd, ConnectRecallSwitchLanguageSaveLoadExit) {
    unit.StoreSlot(2, Ballad(), "Ballad ");
    fmMain->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(fmMain->Session().NetAddress, "127.0.0.1");
    EXPECT_EQ(fmMain->Session().NetPort, server.Port());
    EXPECT_EQ(Caption("rzbMenuLink"), "未连机");

    // Connect from the menu: the connect dialog finds the unit and the whole
    // parameter set is read.
    Choose("Connect");
    EXPECT_TRUE(presenter.modal.contains("fmNetwork"));
    ASSERT_TRUE(WaitFor([&] { return Settled(); })) << "no connection";
    ASSERT_EQ(fmMain->Session().OpenLinkKind(), LinkKind::Network);
    EXPECT_EQ(ModelImage(), Part(unit.Image()));
    EXPECT_EQ(Caption("Connect"), "断开机器");
    EXPECT_EQ(Caption("rzbMenuLink"), "已连机");

    // Recall U03 from the preset bar.
    fmMain->Find<LBmpButton>("bRecall")->Click();
    EXPECT_TRUE(presenter.modal.contains("fmRecallPreset"));
    fmRecallPreset->vledPresetNameSelectCell(3);
    fmStoreName->btnOKClick();
    ASSERT_TRUE(WaitFor([&] { return Settled() && fmMain->CurrentPreset == 3; }));
    EXPECT_EQ(unit.CurrentPreset(), 3);
    EXPECT_EQ(ModelImage(), Part(unit.SlotStream(2)));
    EXPECT_EQ(Caption("lbPstNum"), "U03");
    EXPECT_EQ(Caption("lbPstName").trimmed(), "Ballad");
    const ByteSeq recalled = ModelImage();

    // English from here on.
    Choose("English");
    EXPECT_EQ(Caption("Connect"), "Disconnect");
    EXPECT_EQ(Caption("rzbMenuLink"), "Link");
    EXPECT_EQ(Caption("File"), "File");
    EXPECT_EQ(Caption("lbMicBalOut1"), "Mic");

    // Save the recalled preset into a file.
    files.save = dir.filePath("ballad");
    Choose("Save");
    const QString saved = dir.filePath("ballad.prs");
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(QFileInfo(saved).size(), 1583);

    // Another effect goes to the unit; then the file brings the preset back,
    // to the window and to the unit.
    Choose("Effect6");
    ASSERT_TRUE(WaitFor([&] { return unit.Image()[1144] == 25; })); // echo pre-delay of that effect
    EXPECT_NE(ModelImage(), recalled);
    files.open = saved;
    presenter.modal.clear();
    Choose("Open");
    EXPECT_EQ(presenter.modal, QStringList{"fmProcess"}); // until the unit has taken it
    ASSERT_TRUE(WaitFor([&] { return !fmProcess->isVisible() && fmMain->Xfer.FileLoadMark == 0; }));
    EXPECT_TRUE(files.messages.isEmpty());
    const ByteSeq loaded = ModelImage();
    // The whole image comes back: a saved file never holds the all-mute
    // flag, and the load ends with all outputs unmuted.
    ByteSeq want = recalled;
    want[1548 - 1] &= 0xFE;
    EXPECT_EQ(loaded, want);
    for (std::size_t i = 0; i < loaded.size() && i < want.size(); ++i)
        if (loaded[i] != want[i])
            ADD_FAILURE() << "image byte " << i + 1 << ": " << int(loaded[i]) << ", saved " << int(want[i]);
    // A level reply already on its way when the load began may close the
    // progress window before the last of the file has reached the unit.
    EXPECT_TRUE(WaitFor([&] { return Part(unit.Image()) == loaded; }));
    const ByteSeq held = Part(unit.Image());
    for (std::size_t i = 0; i < loaded.size(); ++i)
        if (held[i] != loaded[i])
            ADD_FAILURE() << "the unit's image byte " << i + 1 << ": " << int(held[i]) << ", the model's "
                          << int(loaded[i]);
    EXPECT_EQ(fmMain->Find<LSlider>("isEchoPreDelay")->Position(), fmMain->UnitControl->GetEchoPreDelay());

    // Exit, confirmed: the link closes and the program ends.
    Choose("Exit");
    EXPECT_TRUE(presenter.modal.contains("fmExit"));
    EXPECT_EQ(Caption("lbWorkingStatus").left(14), "Working Status");
    fmExit->btnOKClick();
    EXPECT_EQ(fmMain->ExitConfirmed, 1);
    EXPECT_FALSE(fmMain->isVisible());
    EXPECT_NE(fmMain->Session().OpenLinkKind(), LinkKind::Network);
    EXPECT_EQ(terminated, 1);
}
