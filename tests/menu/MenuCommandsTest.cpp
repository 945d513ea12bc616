/*
 * Clicks the main window's menu items by name and checks what follows: the windows that open, the
 * commands issued, the model's bytes and the state of the controls. The fixture's Choose clicks an
 * item, the presenter notes the names of the windows it is asked to show, and sent collects what
 * the send routine is handed. These records grow through a test, so a step that compares a whole
 * list or counts its entries clears it first or relies on the entries before it. Connection state
 * is set by hand in the session, and tests that set Online or Linked put it back to 0 after use.
 */
#include "MenuFixture.h"

#include "controls/TMyPEQGain.h"
#include "dialogs/LConfirmWindow.h"
#include "dialogs/TfmChangeIp.h"
#include "dialogs/TfmFactory.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmLockSetup.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmNetworkSetup.h"
#include "platform/FilePresenter.h"
#include "support/FileChoices.h"
#include "protocol/EffectPresets.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

// An empty subclass gives these tests a suite of their own, with the set-up and the recorder of
// MenuTest unchanged.
class MenuCommandsTest : public MenuTest {};

TEST_F(MenuCommandsTest, WindowsTheMenuOpensInEachLanguage) {
    // The modal flag picks the list that must hold the name; the other list must then be empty.
    struct Case {
        const char* item;
        const char* english; // window shown with the language English
        const char* chinese; // with simplified Chinese
        bool modal;
    };
    const Case cases[] = {
        {"WorkingStatusHelp", "fmWorkingStatusEnglish", "fmWorkingStatus", true},
        {"InfraredCode", "fmIrCodeEnglish", "fmIrCode", true},
        {"Rs232Code", "fmRs232CodeEnglish", "fmRs232Code", true},
        {"About", "fmAbout", "fmAbout", true},
        {"Rvb", "fmRvb", "fmRvb", true},
        {"Tone", "fmTest", "fmTest", true},
        {"EchoEbEq1", "fmEchoFbEq", "fmEchoFbEq", true},
        // Without a unit the lock setup says to connect first.
        {"LockSetup", "fmInformation", "fmInformation", true},
        {"Exit", "fmExit", "fmExit", true},
        {"HidData", "fmHidData", "fmHidData", false},
    };
    for (const char* language : {"English", "ChineseSimplified"}) {
        Choose(language);
        // The expected column follows the language the main window reports after the click.
        const bool english = fmMain->Language == "English";
        for (const Case& c : cases) {
            // Each result is compared with a list of exactly one name, so a window left over from
            // the item before would fail the next one.
            presenter.modal.clear();
            presenter.modeless.clear();
            Choose(c.item);
            const QStringList expected{english ? c.english : c.chinese};
            EXPECT_EQ(c.modal ? presenter.modal : presenter.modeless, expected) << c.item << " " << language;
            EXPECT_TRUE((c.modal ? presenter.modeless : presenter.modal).isEmpty()) << c.item;
        }
    }
    // The items that do nothing.
    presenter.modal.clear();
    presenter.modeless.clear();
    for (const char* item : {"ConnectHelp", "Block", "MemoShow", "Allpass1"})
        Choose(item);
    EXPECT_TRUE(presenter.modal.isEmpty());
    EXPECT_TRUE(presenter.modeless.isEmpty());
    // Nothing clears this record in the test, so it covers the language switches and every window
    // opened above as well.
    EXPECT_TRUE(sent.empty());
}

TEST_F(MenuCommandsTest, HiddenItemsStayHidden) {
    // Hidden is not the same as dead: the test above clicks HidData, Rvb, Tone and EchoEbEq1 by
    // name and their windows still open.
    for (const char* item : {"FactoryDefault", "ConnectHelp", "UnitIpAddrChange", "Block", "MemoShow",
                             "HidData", "Rvb", "Allpass1", "Tone", "EchoEbEq1", "ChineseTraditional"})
        EXPECT_FALSE(fmMain->Find<LMenuItem>(item)->isVisible()) << item;
    for (const char* item : {"Open", "Save", "Upload", "Download", "Exit", "Connect", "LinkIpAddrSetting",
                             "LockSetup", "Memorize", "WorkingStatusHelp", "Effect1", "Effect6", "English",
                             "InfraredCode", "Rs232Code", "About"})
        EXPECT_TRUE(fmMain->Find<LMenuItem>(item)->isVisible()) << item;
}

TEST_F(MenuCommandsTest, ConnectItemSearchesOrDisconnects) {
    // The search may find only what the test offers: nothing.
    fmMain->Session().Conn().UnitIp = 0;
    fmMain->Session().NetAddress = "127.0.0.1";
    fmMain->Session().NetPort = 9;
    // The serial port list and the USB check are replaced with ones that find nothing, so a device
    // plugged into the test machine cannot change the result.
    fmNetwork->Host.ListPorts = [] { return std::vector<SerialPortEntry>{}; };
    fmNetwork->Host.HasHidDevice = [] { return false; };
    Choose("Connect");
    EXPECT_EQ(presenter.modal, QStringList{"fmNetwork"});
    EXPECT_FALSE(fmMain->Find<LMenuItem>("Connect")->isEnabled()); // until the search ends
    fmNetwork->hide();

    presenter.modal.clear();
    // With Linked set, the same menu item takes its other path: no window, only the disconnect
    // timer started.
    fmMain->Session().Conn().Linked = 1;
    Choose("Connect");
    EXPECT_TRUE(presenter.modal.isEmpty());
    EXPECT_TRUE(fmMain->Find<QTimer>("tmDisconnect")->isActive());
    // The link was only pretended, so the timer is stopped before its timeout can act on it.
    fmMain->Find<QTimer>("tmDisconnect")->stop();
    fmMain->Session().Conn().Linked = 0;
}

TEST_F(MenuCommandsTest, FactoryDefaultNeedsAConnection) {
    struct Case {
        const char* language;
        const char* text;
    };
    const Case cases[] = {{"English", "You Must Connect First !!"}, {"ChineseSimplified", "请先连接机台 !!"}};
    for (const Case& c : cases) {
        Choose(c.language);
        presenter.modal.clear();
        Choose("FactoryDefault");
        EXPECT_EQ(presenter.modal, QStringList{"fmInformation"});
        EXPECT_EQ(fmInformation->lbMessage->Caption(), QString::fromUtf8(c.text));
    }
    // Both refusals must leave no command behind and the transfer state at 0, the value the reset
    // below changes to 3.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(fmMain->Transfers().State(), 0);

    // Online: the question first; its OK starts the reset.
    fmMain->Session().Conn().Online = 1;
    fmMain->Session().Conn().DeviceAddress = 1;
    presenter.modal.clear();
    // Plays the operator: when the question window is shown, its OK button is pressed before
    // control returns to the menu item's handler.
    presenter.onModal = [](QWidget* w) {
        if (w == fmFactory)
            fmFactory->btnOK->Click();
        return 0;
    };
    Choose("FactoryDefault");
    EXPECT_EQ(presenter.modal, QStringList{"fmFactory"});
    EXPECT_EQ(fmMain->Transfers().State(), 3);
    EXPECT_EQ(fmMain->Session().Conn().LinkIdleLimit, 15);
    // An assertion that ends the test, because the lines below read the first entry and it has to
    // exist.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 35);
    EXPECT_TRUE(sent[0].force);
    EXPECT_TRUE(sent[0].framed);
    fmMain->Session().Conn().Online = 0;
}

TEST_F(MenuCommandsTest, EffectPresetsLoadSendAndRefillTheEffectSection) {
    // The index is the row of the preset table, counted from zero, so Effect4 is row 3. The rows
    // run mono, stereo, stereo, mono, so the echo controls have to change over in both directions.
    struct Case {
        const char* item;
        int index;
        int echoGain, rvbGain, echoDelay;
        bool stereo;
    };
    const Case cases[] = {{"Effect4", 3, 0, 45, 210, false},
                          {"Effect2", 1, 75, 25, 165, true},
                          {"Effect6", 5, 50, 45, 150, true},
                          {"Effect1", 0, 75, 20, 210, false}};
    Choose("English");
    for (const Case& c : cases) {
        // No link is up here; the recorder still gets the commands, because it sits at the send
        // routine and not at the unit.
        sent.clear();
        Choose(c.item);
        // The effect section in its order, forced: ten EQ bands, volume, limit,
        // echo type, echo (two groups), six reverb words; the model may add
        // the reverb polarity after them.
        const std::vector<int> order = {51, 51, 51, 51, 51, 51, 51, 51,  51,  51, 98,
                                        55, 74, 68, 59, 96, 97, 60, 102, 101, 103};
        // At least 21 commands, ten for the bands and eleven for the rest. It is not an exact
        // count because one more may follow, and it must end the test on failure because the loop
        // indexes up to the 21st.
        ASSERT_GE(sent.size(), order.size()) << c.item;
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(sent[i].code, order[i]) << c.item << " " << i;
        // Looks at every command, including one that comes after the 21 in the list.
        EXPECT_TRUE(
            std::all_of(sent.begin(), sent.end(), [](const SentCommand& s) { return s.force && s.framed; }));
        const auto bytes = fmMain->UnitControl->Image().Bytes();
        // The table row must stand byte for byte in the model's image from offset 1096. This is
        // read after the window was refilled, so a control that clamped a value and stored it back
        // would show up here.
        EXPECT_TRUE(std::equal(EffectPresetTable[c.index].begin(), EffectPresetTable[c.index].end(),
                               bytes.begin() + 1096))
            << c.item;
        EXPECT_EQ(fmMain->Find<LSlider>("isEchoGain")->Position(), c.echoGain) << c.item;
        EXPECT_EQ(fmMain->Find<LSlider>("isRvbGain")->Position(), c.rvbGain) << c.item;
        EXPECT_EQ(fmMain->Find<LSlider>("isEchoDelay")->Position(), c.echoDelay) << c.item;
        EXPECT_EQ(fmMain->Find<LBmpButton>("rzbEchoStereo")->Down(), c.stereo) << c.item;
        EXPECT_EQ(fmMain->Find<LBmpButton>("rzbEchoMono")->Down(), !c.stereo) << c.item;
        // From here to the limit box the values are the same for all four presets, so they are not
        // columns of the table.
        EXPECT_EQ(fmMain->Find<LSlider>("isEchoDouble")->Position(), 65) << c.item;
        EXPECT_EQ(fmMain->Find<LSlider>("isGainOut5")->Position(), 50) << c.item;
        EXPECT_EQ(fmMain->Find<LSlider>("isGainExtraOut5")->Position(), 50) << c.item;
        EXPECT_EQ(fmMain->Find<LValueBox>("cvdLimitBackupOut5")->Text(), "100") << c.item;
        // The second repeat group shows only in stereo, and the delay group changes place with it:
        // x is 620 in stereo and 720 in mono.
        EXPECT_EQ(fmMain->Find<QWidget>("rzgEchoRepeat2")->isHidden(), !c.stereo) << c.item;
        EXPECT_EQ(fmMain->Find<QWidget>("rzgEchoDelay")->x(), c.stereo ? 620 : 720) << c.item;
        // The effect EQ tables: low cut first, high cut last.
        for (const char* table : {"peqPeqOut5", "peqPeqOut6"}) {
            // Each of the two tables holds five of the ten bands, so index 0 is the first band and
            // index 4 the last.
            auto* peq = fmMain->Find<TMyPEQGain>(table);
            EXPECT_EQ(peq->GetTypeValue(0), 3) << table;
            EXPECT_EQ(peq->GetTypeValue(4), 4) << table;
        }
        // The mono/stereo words follow.
        EXPECT_EQ(Caption("lbEchoDelay"),
                  fmMain->GetSidText(c.stereo ? "SID_OUT5_DELAY_STEREO" : "SID_OUT5_DELAY_MONO"));
        // The refill must leave this at 0 again before the next preset is chosen.
        EXPECT_EQ(fmMain->SuppressSend, 0);
    }
}
TEST_F(MenuCommandsTest, PresetBarButtonsOpenTheirLists) {
    fmMain->Find<LBmpButton>("bStore")->Click();
    fmMain->Find<LBmpButton>("bRecall")->Click();
    // Nothing is cleared between the two clicks, so the list also proves the order in which the
    // windows opened.
    EXPECT_EQ(presenter.modal, QStringList({"fmStorePreset", "fmRecallPreset"}));
}

TEST_F(MenuCommandsTest, WorkingStatusChecksOneItemRelabelsAndSends) {
    Choose("English");
    fmMain->Session().Conn().DeviceAddress = 1;
    struct Case {
        const char* item;
        int status;
        const char* label;
    };
    // Memorize comes last, so its status 0 is reached by a change from 2 and cannot be a value
    // that was simply there from the start.
    const Case cases[] = {{"Forget", 1, "Working Status : Forget"},
                          {"U01", 2, "Working Status : U01"},
                          {"Memorize", 0, "Working Status : Memorize"}};
    for (const Case& c : cases) {
        sent.clear();
        Choose(c.item);
        for (const char* n : {"Memorize", "Forget", "U01"})
            EXPECT_EQ(fmMain->Find<LMenuItem>(n)->Checked(), QString(n) == c.item) << c.item << " " << n;
        EXPECT_EQ(fmMain->UnitControl->GetWorkStatus(), c.status);
        EXPECT_EQ(Caption("lbWorkingStatus"), c.label);
        ASSERT_EQ(sent.size(), 1u) << c.item;
        EXPECT_EQ(sent[0].code, 106);
        // The payload is the status as a single byte: U01 sends one byte of value 2.
        EXPECT_EQ(sent[0].payload, ByteSeq{std::uint8_t(c.status)});
        EXPECT_TRUE(sent[0].force && sent[0].framed);
    }
    // The loop ended on Memorize, so another status is chosen first; the language switch must then
    // translate the label for that status and not fall back to a default.
    Choose("Forget");
    Choose("ChineseSimplified");
    EXPECT_EQ(Caption("lbWorkingStatus"), QString::fromUtf8("工作状态 : 断电不记忆"));
}

namespace {


} // namespace

TEST_F(MenuCommandsTest, FileMenuSavesAndOpensPresetFiles) {
    FileChoices files;
    // The main window gets a pointer to a local object, so it has to be taken back at the end of
    // the test, before that object is destroyed.
    fmMain->SetTransferFilePresenter(&files);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Choose("English");

    // Save what the model holds; a name with the wrong ending gets ".prs".
    fmMain->UnitControl->LoadEffectPreset(5);
    files.save = dir.filePath("song.PRS.bak");
    // Cleared so that the check below speaks for the save alone and not for the preset loaded just
    // before.
    sent.clear();
    Choose("Save");
    EXPECT_TRUE(sent.empty());
    // Everything after the base name is replaced, not extended: song.PRS.bak becomes song.prs and
    // not song.PRS.bak.prs.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("song.prs")));
    EXPECT_EQ(QFileInfo(dir.filePath("song.prs")).size(), 1583);

    // Back to the factory effect, then open the file: the model, the unit
    // (offline: nothing sent) and the window follow it.
    fmMain->UnitControl->LoadEffectPreset(0);
    // Read before the file is opened. Row 0 has a delay of 210 and the saved row 5 has 150, so the
    // 150 found afterwards can only have come from the file.
    const std::uint16_t echoDelay0 = fmMain->UnitControl->GetEchoDelay();
    files.open = dir.filePath("song.prs");
    presenter.modal.clear();
    Choose("Open");
    EXPECT_EQ(fmMain->UnitControl->GetEchoDelay(), 150);
    EXPECT_EQ(fmMain->Find<LSlider>("isEchoDelay")->Position(), 150);
    EXPECT_NE(echoDelay0, 150);
    EXPECT_EQ(fmMain->Xfer.FileLoadMark, 12);
    EXPECT_TRUE(presenter.modal.isEmpty()); // offline: no progress window
    EXPECT_TRUE(files.messages.isEmpty());

    // Online the progress window waits for the unit.
    fmMain->Session().Conn().Online = 1;
    // The same file again; this time Online is set, and the progress window is the difference.
    Choose("Open");
    EXPECT_EQ(presenter.modal, QStringList{"fmProcess"});
    fmMain->Session().Conn().Online = 0;

    // A file that is not a preset file changes nothing and says so.
    QFile bad(dir.filePath("bad.prs"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // As long as the file saved above, 1583 bytes, so the length alone cannot give it away and the
    // content has to be refused.
    bad.write(QByteArray(1583, 'x'));
    bad.close();
    files.open = bad.fileName();
    // The successful loads set this mark, so it is put to 0 to show that the refused file leaves
    // it alone.
    fmMain->Xfer.FileLoadMark = 0;
    Choose("Open");
    EXPECT_EQ(files.messages, QStringList{fmMain->GetSidText("SID_INFO_ERROR_FILE")});
    EXPECT_EQ(fmMain->Xfer.FileLoadMark, 0);

    // Cancelled dialogs do nothing.
    files.open.clear();
    files.save.clear();
    Choose("Open");
    Choose("Save");
    // The one message is still that of the bad file; a cancelled dialog adds none.
    EXPECT_EQ(files.messages.size(), 1);
    fmMain->SetTransferFilePresenter(nullptr);
}

TEST_F(MenuCommandsTest, UnitFilesNeedAConnection) {
    FileChoices files;
    fmMain->SetTransferFilePresenter(&files);
    for (const char* language : {"English", "ChineseSimplified"}) {
        Choose(language);
        // Fetched after the switch, so it is the text in the language now in force.
        const QString first = fmMain->GetSidText("SID_INFO_CON_FIRST");
        presenter.modal.clear();
        files.messages.clear();
        // The two items report by different ways: Upload uses the information window even with a
        // file presenter in place, while Download hands its message to that presenter.
        Choose("Upload");
        EXPECT_EQ(presenter.modal, QStringList{"fmInformation"});
        EXPECT_EQ(fmInformation->lbMessage->Caption(), first);
        // The unit file's chooser does not open; its message says why.
        Choose("Download");
        EXPECT_EQ(files.messages, QStringList{first});
    }
    EXPECT_TRUE(sent.empty());
    fmMain->SetTransferFilePresenter(nullptr);
}

// What the program itself says about refused input follows the language, and
// its message boxes carry the application's title rather than the program file's.
TEST_F(MenuCommandsTest, OwnMessagesFollowTheLanguageAndCarryTheTitle) {
    struct Shown {
        QString name, title, text;
    };
    std::vector<Shown> shown;
    // Notes each window as it is shown and returns at once, leaving the test to work the dialog's
    // controls itself. Only a message window yields a text; for other windows it stays empty.
    presenter.onModal = [&shown](QWidget* w) {
        // The program's own messages come in its own message window, not a stock box.
        EXPECT_EQ(qobject_cast<QMessageBox*>(w), nullptr) << w->objectName().toStdString();
        auto* box = qobject_cast<LMessageWindow*>(w);
        shown.push_back({w->objectName(), w->windowTitle(), box ? box->Message()->Caption() : QString()});
        return 0;
    };
    struct Case {
        const char* language;
        const char* incomplete;
        const char* unusable;
        const char* password;
    };
    const Case cases[] = {
        {"English", "Please fill in all four numbers of the address.",
         "This address cannot be given to the unit.",
         "The password has exactly 4 characters (letters, digits, signs)."},
        {"ChineseSimplified", "请填写IP位址的全部四个数字。", "此IP位址不能设定给机台。",
         "密码须为4个字符（字母、数字或符号）。"},
    };
    const QString appTitle = "QAV KQS-5300 Karaoke Editor V1.0";
    for (const Case& c : cases) {
        Choose(c.language);

        // An empty octet box: refused with a message, the socket left alone.
        shown.clear();
        Choose("LinkIpAddrSetting");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].name, "fmNetworkSetup");
        // One empty box out of the four is enough for the refusal.
        fmNetworkSetup->edIp[1]->clear();
        fmNetworkSetup->btnOK->Click();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].name, "IpMessage");
        EXPECT_EQ(shown[1].text, QString::fromUtf8(c.incomplete));
        EXPECT_EQ(shown[1].title, fmMain->GetSidText("SID_INFO_TITLE"));

        // An address no unit can take.
        for (QLineEdit* e : fmChangeIp->edIp)
            e->setText("0");
        fmChangeIp->btnOK->Click();
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[2].text, QString::fromUtf8(c.unusable));

        // A lock password that is too short: nothing sent, the reason shown.
        fmLockSetup->FormShow();
        fmLockSetup->edName->setText("12");
        fmLockSetup->btnOK->Click();
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(shown[3].name, "LockMessage");
        EXPECT_EQ(shown[3].text, QString::fromUtf8(c.password));
        // This title is the same in both languages, while the address message takes its title from
        // the language's own texts.
        EXPECT_EQ(shown[3].title, appTitle);
    }
    EXPECT_TRUE(sent.empty());
    // The hook refers to the local list, so it must be gone before the list is.
    presenter.onModal = nullptr;
}

// Without a test's file chooser in place, the file messages appear in the
// information window, in the language in force.
TEST_F(MenuCommandsTest, FileMessagesUseTheInformationWindow) {
    // With no presenter set, the Download message that the test before last found in the
    // presenter's list must reach the information window instead.
    fmMain->SetTransferFilePresenter(nullptr);
    for (const char* language : {"English", "ChineseSimplified"}) {
        Choose(language);
        presenter.modal.clear();
        Choose("Download"); // offline: the chooser does not open
        EXPECT_EQ(presenter.modal, QStringList{"fmInformation"});
        EXPECT_EQ(fmInformation->lbMessage->Caption(), fmMain->GetSidText("SID_INFO_CON_FIRST"));
    }
    EXPECT_TRUE(sent.empty());
}
