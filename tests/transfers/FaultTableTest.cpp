// Units that answer late, with noise, from a foreign address, too short or
// behind a level request: the real main window over loopback TCP against the
// simulated unit. Every row ends in a known state: the message shown, the
// window given back, the model unchanged or read again, and what the unit got.
#include "LoopbackUnit.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmLockPassWord.h"
#include "dialogs/TfmLockSetup.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "dialogs/TfmStoreName.h"
#include "dialogs/TfmStorePreset.h"
#include "mainframe/MainFixture.h"
#include "platform/Controls.h"
#include "platform/FilePresenter.h"
#include "platform/LClientSocket.h"
#include "protocol/BlockStaging.h"
#include "protocol/Commands.h"
#include "protocol/UnitFile.h"
#include "support/SimTransports.h"
#include "support/SimUnit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <map>

namespace {

// Search: the link button's search, the read failing inside the connect
// dialog's own loop. LockOffline: the lock setup without a unit.
enum class Action { Read, Wait, Store, Upload, Download, Lock, Search, LockOffline };

// How often each request (code and first payload byte) reached the unit.
std::map<std::pair<int, int>, int> Asked(const SimUnit& unit, std::uint8_t code) {
    std::map<std::pair<int, int>, int> n;
    for (const SimFrame& f : unit.Received())
        if (f.code == code)
            ++n[{f.code, f.payload.empty() ? -1 : f.payload[0]}];
    return n;
}

struct Row {
    const char* name;
    // Faults during the read, then faults once connected.
    std::function<void(SimUnit&)> duringRead, onceLinked;
    Action action;
    // The message left in the information window, or nullptr for none.
    const char* message;
    bool stillLinked;
    // What the unit got, and what the model holds.
    std::function<void(const SimUnit&)> check;
    // What the operator does in a window, scripted before the row starts.
    std::function<void(NestedModalPresenter&, SimUnit&)> script = nullptr;
};

// The unlock dialog, answered right after a heartbeat went out: the
// password queues behind the heartbeat's late echo.
void UnlockBehindAHeartbeat(NestedModalPresenter& p, SimUnit& unit) {
    p.When("fmLockPassWord", [&unit](QWidget*) {
        const int beats = unit.CountReceived(MCS_HEARTBEAT);
        WaitFor([&] { return unit.CountReceived(MCS_HEARTBEAT) > beats; }, 10000);
        fmLockPassWord->edName->setText("9071");
        fmLockPassWord->RzBmpButton1Click();
        WaitFor([] { return !fmLockPassWord->isVisible(); }, 15000);
    });
}

// A read that fails during a search ends at "Link Broken", told once.
void ReadFailsInASearch(const SimUnit& u) {
    EXPECT_FALSE(fmMain->windowTitle().contains("Connected"));
    EXPECT_EQ(u.CountReceived(MCS_ASK_IDENTITY), 1);
}

const Row Rows[] = {
    {"RepliesLaterThanTheTimeoutOverlapping",
     [](SimUnit& u) { u.AddFault(SimFault(SimFaultKind::LateOverlapping, MCS_ASK_PRESET_NAME, 0, 4, 1200)); },
     nullptr, Action::Read, nullptr, true,
     [](const SimUnit& u) {
         // Each name asked for at most twice (once and its resend), never doubled.
         const auto asked = Asked(u, MCS_ASK_PRESET_NAME);
         EXPECT_EQ(asked.size(), 16u);
         for (const auto& [key, count] : asked)
             EXPECT_LE(count, 2) << "name " << key.second;
         for (const auto& [key, count] : Asked(u, MCS_ASK_PARAM_BLOCK))
             EXPECT_EQ(count, 1) << "block " << key.second;
         EXPECT_EQ(u.CountReceived(MCS_ASK_PRESET_FLAGS), 1);
     }},
    {"NoiseThatNeverFormsAReplyIsSilence", nullptr,
     [](SimUnit& u) { u.AddFault(SimFault(SimFaultKind::Noise, -1, 0, -1, 150)); }, Action::Wait, nullptr,
     false,
     [](const SimUnit& u) {
         // The frame on the wire went three times (once and two resends), then was reported lost.
         const auto got = u.Received();
         ASSERT_GE(got.size(), 3u);
         EXPECT_EQ(got[1].raw, got[0].raw);
         EXPECT_EQ(got[2].raw, got[0].raw);
     }},
    {"StoreAcknowledgedFromAForeignAddress", nullptr,
     [](SimUnit& u) { u.AddFault(SimFault(SimFaultKind::ForeignAddress, MCS_PRESETNAME, 0, 1, 2)); },
     Action::Store, nullptr, true,
     [](const SimUnit& u) {
         // The foreign frame was no answer: the name went again, then the store.
         EXPECT_EQ(u.CountReceived(MCS_PRESETNAME), 2);
         EXPECT_EQ(u.CountReceived(MCS_STORE), 1);
         EXPECT_TRUE(u.IsStored(0));
     }},
    {"UploadHeaderTooShort", nullptr,
     [](SimUnit& u) { u.AddFault(SimFault(SimFaultKind::ShortPayload, MCS_READ_EEPROM, 0, -1, 5)); },
     Action::Upload, "SID_LINK_BROKEN", false,
     [](const SimUnit& u) { EXPECT_EQ(u.CountReceived(MCS_SELECT_PRESET), 0); }},
    {"UploadBlockWithoutItsNumber", nullptr,
     [](SimUnit& u) { u.AddFault(SimFault(SimFaultKind::ShortPayload, MCS_ASK_PRESET_BLOCK, 0, -1, 0)); },
     Action::Upload, "SID_LINK_BROKEN", false,
     [](const SimUnit& u) { EXPECT_EQ(u.CountReceived(MCS_ASK_PRESET_BLOCK), 1); }},
    {"DownloadBlockWithoutItsNumberAfterTheReset", nullptr,
     [](SimUnit& u) { u.AddFault(SimFault(SimFaultKind::ShortPayload, MCS_DOWNLOAD, 0, -1, 0)); },
     Action::Download, "SID_INFO_ERROR_UNIT_REPLY", false,
     [](const SimUnit& u) {
         EXPECT_EQ(u.CountReceived(MCS_FACTORY_RESET), 1);
         EXPECT_EQ(u.CountReceived(MCS_DOWNLOAD), 1);
         EXPECT_EQ(u.CountReceived(MCS_MCU_RESET), 0);
     }},
    {"UploadBlockShortOfItsData", nullptr,
     [](SimUnit& u) { u.AddFault(SimFault(SimFaultKind::ShortPayload, MCS_ASK_PRESET_BLOCK, 0, -1, 21)); },
     Action::Upload, "SID_LINK_BROKEN", false,
     [](const SimUnit& u) { EXPECT_EQ(u.CountReceived(MCS_ASK_PRESET_BLOCK), 1); }},
    {"UploadLastBlockShortOfItsRecord", nullptr,
     [](SimUnit& u) {
         u.AddFault(SimFault(SimFaultKind::ShortPayload, MCS_ASK_PRESET_BLOCK, 31, -1,
                             1 + int(LBlockStaging::RecordLastBlockData) - 1));
     },
     Action::Upload, "SID_LINK_BROKEN", false,
     [](const SimUnit& u) { EXPECT_EQ(u.CountReceived(MCS_ASK_PRESET_BLOCK), 32); }},
    {"DownloadCutAfterTheReset", nullptr,
     [](SimUnit& u) {
         u.AddFault(SimFault(SimFaultKind::Silent, MCS_DOWNLOAD, 3));
         // Once the download has set its own long timeout: a short one and no
         // resends, so that the link reports the loss within seconds.
         QTimer::singleShot(0, [] {
             fmMain->SetLinkTimeout(300);
             fmMain->SetLinkRetries(0);
         });
     },
     Action::Download,
     "SID_INFO_ERROR_DOWNLOAD_CUT", false,
     [](const SimUnit& u) {
         EXPECT_EQ(u.CountReceived(MCS_FACTORY_RESET), 1);
         EXPECT_EQ(u.CountReceived(MCS_MCU_RESET), 0);
     }},
    {"ReadBlockShortOfItsDataInASearch",
     [](SimUnit& u) { u.AddFault(SimFault(SimFaultKind::ShortPayload, MCS_ASK_PARAM_BLOCK, 0, -1, 11)); },
     nullptr, Action::Search, nullptr, false,
     [](const SimUnit& u) {
         ReadFailsInASearch(u);
         EXPECT_EQ(u.CountReceived(MCS_ASK_PARAM_BLOCK), 1);
     }},
    {"ReadLastBlockShortOfTheImageInASearch",
     [](SimUnit& u) {
         u.AddFault(SimFault(SimFaultKind::ShortPayload, MCS_ASK_PARAM_BLOCK, 31, -1,
                             int(LBlockStaging::ImageLastBlockData)));
     },
     nullptr, Action::Search, nullptr, false,
     [](const SimUnit& u) {
         ReadFailsInASearch(u);
         EXPECT_EQ(u.CountReceived(MCS_ASK_PARAM_BLOCK), 32);
     }},
    {"EmptyCurrentPresetInASearch",
     [](SimUnit& u) { u.AddFault(SimFault(SimFaultKind::ShortPayload, MCS_ASK_PRESET, 0, -1, 0)); }, nullptr,
     Action::Search, nullptr, false, ReadFailsInASearch},
    {"OneByteNameInASearch",
     [](SimUnit& u) { u.AddFault(SimFault(SimFaultKind::ShortPayload, MCS_ASK_PRESET_NAME, 0, -1, 1)); },
     nullptr, Action::Search, nullptr, false, ReadFailsInASearch},
    {"SilentAtTheFirstBlockInASearch",
     [](SimUnit& u) { u.AddFault(SimFault(SimFaultKind::Silent, MCS_ASK_PARAM_BLOCK)); }, nullptr,
     Action::Search, nullptr, false, ReadFailsInASearch},
    {"UnlockAnsweredBehindALateHeartbeat",
     [](SimUnit& u) {
         u.SetLock(true, "9071");
         u.AddFault(SimFault(SimFaultKind::Late, MCS_HEARTBEAT, 0, -1, 1900));
         u.AddFault(SimFault(SimFaultKind::Late, MCS_PASS_SUBMIT, 0, -1, 1900));
     },
     nullptr, Action::Read, nullptr, true,
     [](const SimUnit& u) {
         EXPECT_TRUE(u.IsUnlocked());
         EXPECT_EQ(u.CountReceived(MCS_PASS_SUBMIT), 1);
     },
     UnlockBehindAHeartbeat},
    {"LockAcknowledgedInsteadOfEchoed", nullptr,
     [](SimUnit& u) { u.AddFault(SimFault(SimFaultKind::AckInstead, MCS_SET_LOCK)); }, Action::Lock, nullptr,
     false,
     [](const SimUnit& u) {
         EXPECT_EQ(u.CountReceived(MCS_SET_LOCK), 1);
         EXPECT_TRUE(u.IsLockSet());
     }},
    {"LockSetupOffline", nullptr, nullptr, Action::LockOffline, "SID_INFO_CON_FIRST", false,
     [](const SimUnit& u) { EXPECT_TRUE(u.Received().empty()); }},
    {"LockBehindASlowLevelRequest", nullptr,
     [](SimUnit& u) { u.AddFault(SimFault(SimFaultKind::Late, MCS_ASK_LEVELS, 0, -1, 450)); }, Action::Lock,
     nullptr, false,
     [](const SimUnit& u) {
         EXPECT_EQ(u.CountReceived(MCS_SET_LOCK), 1);
         EXPECT_TRUE(u.IsLockSet());
         EXPECT_EQ(u.LockPassword(), "1234");
     }},
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

class FaultTable : public LoopbackUnitTest<::testing::TestWithParam<Row>> {
protected:
    bool Connect() { return server.Listen() && ConnectOverLoopback(server, 30000); }
};

} // namespace

TEST_P(FaultTable, EndsInAKnownState) {
    const Row& row = GetParam();
    unit.StoreSlot(0, SomeImage(4), "Four   ");
    if (row.duringRead)
        row.duringRead(unit);
    if (row.script)
        row.script(presenter, unit);
    QStringList linkBroken;
    if (row.action == Action::Search) {
        ASSERT_TRUE(server.Listen());
        auto shown = [&linkBroken](QWidget*) {
            if (WaitFor([] { return fmNetwork->btnOK->isEnabled(); }, 10000))
                linkBroken << fmNetwork->lblScan->Caption();
        };
        // The operator waits: the search, the read and its failure all run
        // inside the connect dialog's first loop.
        presenter.When("fmNetwork", [this, shown](QWidget* w) {
            WaitFor([this] { return unit.CountReceived(MCS_ASK_IDENTITY) > 0 && fmMain->Session().OpenLinkKind() != LinkKind::Network; }, 30000);
            if (w->isVisible())
                shown(w);
        });
        presenter.Always("fmNetwork", shown);
        fmMain->Session().Conn().UnitIp = 0x7F000001;
        fmMain->Session().NetAddress = "127.0.0.1";
        fmMain->Session().NetPort = server.Port();
        fmMain->Session().Conn().AutoIp = false;
        fmMain->rzbMenuLinkClick();
        EXPECT_TRUE(WaitFor([&] { return !linkBroken.isEmpty() && !fmNetwork->isVisible(); }, 30000));
        EXPECT_EQ(linkBroken, QStringList{fmMain->GetSidText("SID_LINK_BROKEN")});
    } else if (row.action == Action::LockOffline) {
        fmMain->LockSetupClick();
        EXPECT_FALSE(presenter.modal.contains("fmLockSetup"));
    } else {
        ASSERT_TRUE(Connect());
        EXPECT_EQ(ModelImage(), Part(unit.Image()));
    }
    if (row.action != Action::Read && row.action != Action::Search)
        unit.ClearReceived();
    if (row.onceLinked)
        row.onceLinked(unit);
    const ByteSeq before = ModelImage();
    // Every chain ends by itself; no row waits on the operator.
    switch (row.action) {
    case Action::Read:
    case Action::Search:
    case Action::LockOffline:
        break;
    case Action::Wait:
        EXPECT_TRUE(WaitFor([] { return !fmMain->Session().Conn().Linked; }, 20000));
        break;
    case Action::Store:
        fmStorePreset->show();
        fmStorePreset->vledPresetNameSelectCell(0);
        fmStoreName->edName->setText("Song A");
        fmStoreName->btnOKClick();
        EXPECT_TRUE(fmMain->UnitControl->IsPresetSaved(0));
        break;
    case Action::Upload:
        files.save = dir.filePath("unit.unt");
        fmMain->UploadClick(nullptr);
        EXPECT_FALSE(QFile::exists(files.save));
        EXPECT_EQ(ModelImage(), before);
        EXPECT_TRUE(WaitFor([] { return fmMain->Session().OpenLinkKind() != LinkKind::Network; }, 5000));
        break;
    case Action::Download:
        files.open = dir.filePath("in.unt");
        ASSERT_TRUE(WriteOnePresetUnitFile(files.open));
        fmMain->DownloadClick(nullptr);
        // A unit gone mid-download is noticed when the block's resends run out.
        EXPECT_TRUE(WaitFor([] { return fmMain->Session().OpenLinkKind() != LinkKind::Network; }, 45000));
        break;
    case Action::Lock:
        // The operator types and confirms inside the dialog's own loop.
        presenter.When("fmLockSetup", [](QWidget*) {
            fmLockSetup->edName->setText("1234");
            fmLockSetup->edConfirm->setText("1234");
            fmLockSetup->RzBmpButton1Click();
            WaitFor([] { return !fmLockSetup->isVisible(); }, 10000);
        });
        fmMain->LockSetupClick();
        EXPECT_TRUE(WaitFor([] { return fmMain->Session().OpenLinkKind() != LinkKind::Network; }, 10000));
        break;
    }
    const QString shown =
        presenter.modal.contains("fmInformation") ? fmInformation->lbMessage->Caption() : "";
    EXPECT_EQ(shown, row.message ? fmMain->GetSidText(row.message) : QString());
    EXPECT_EQ(bool(fmMain->Session().Conn().Linked), row.stillLinked);
    // The window is given back: nothing modal is left up, the window takes input.
    EXPECT_FALSE(fmProcess->isVisible());
    EXPECT_TRUE(fmMain->isEnabled());
    EXPECT_FALSE(fmLockSetup->isVisible());
    if (!row.stillLinked) {
        EXPECT_NE(fmMain->Session().OpenLinkKind(), LinkKind::Network);
    }
    row.check(unit);
}

INSTANTIATE_TEST_SUITE_P(Units, FaultTable, ::testing::ValuesIn(Rows),
                         [](const testing::TestParamInfo<Row>& i) { return std::string(i.param.name); });
