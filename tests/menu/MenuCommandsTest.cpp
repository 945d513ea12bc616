#include "MenuFixture.h"

#include "dialogs/LConfirmWindow.h"
#include "dialogs/TfmFactory.h"
#include "dialogs/TfmInformation.h"
#include "protocol/EffectPresets.h"

#include <algorithm>

class MenuCommandsTest : public MenuTest {};

TEST_F(MenuCommandsTest, WindowsTheMenuOpensInEachLanguage) {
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
        {"LockSetup", "fmLockSetup", "fmLockSetup", true},
        {"Exit", "fmExit", "fmExit", true},
        {"HidData", "fmHidData", "fmHidData", false},
    };
    for (const char* language : {"English", "ChineseSimplified"}) {
        Choose(language);
        const bool english = fmMain->Language == "English";
        for (const Case& c : cases) {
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
    EXPECT_TRUE(sent.empty());
}

TEST_F(MenuCommandsTest, HiddenItemsStayHidden) {
    for (const char* item : {"FactoryDefault", "ConnectHelp", "UnitIpAddrChange", "Block", "MemoShow",
                             "HidData", "Rvb", "Allpass1", "Tone", "EchoEbEq1", "ChineseTraditional"})
        EXPECT_FALSE(fmMain->Find<LMenuItem>(item)->isVisible()) << item;
    for (const char* item : {"Open", "Save", "Upload", "Download", "Exit", "Connect", "LinkIpAddrSetting",
                             "LockSetup", "Memorize", "WorkingStatusHelp", "Effect1", "Effect6", "English",
                             "InfraredCode", "Rs232Code", "About"})
        EXPECT_TRUE(fmMain->Find<LMenuItem>(item)->isVisible()) << item;
}

TEST_F(MenuCommandsTest, ConnectItemClicksTheLinkButton) {
    int clicks = 0;
    fmMain->Find<LBmpButton>("rzbMenuLink")->OnClick = [&](QObject*) { ++clicks; };
    Choose("Connect");
    EXPECT_EQ(clicks, 1);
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
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(fmMain->TransferState, 0);

    // Online: the question first; its OK starts the reset.
    fmMain->Online = 1;
    fmMain->DeviceAddress = 1;
    presenter.modal.clear();
    presenter.onModal = [](QWidget* w) {
        if (w == fmFactory)
            fmFactory->btnOK->Click();
        return 0;
    };
    Choose("FactoryDefault");
    EXPECT_EQ(presenter.modal, QStringList{"fmFactory"});
    EXPECT_EQ(fmMain->TransferState, 3);
    EXPECT_EQ(fmMain->LinkIdleLimit, 15);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 35);
    EXPECT_TRUE(sent[0].force);
    EXPECT_TRUE(sent[0].framed);
    fmMain->Online = 0;
}

TEST_F(MenuCommandsTest, EffectPresetsLoadSendAndRefillTheEffectSection) {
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
        sent.clear();
        Choose(c.item);
        // The effect section in its order, forced: ten EQ bands, volume, limit,
        // echo type, echo (two groups), six reverb words; the model may add
        // the reverb polarity after them.
        const std::vector<int> order = {51, 51, 51, 51, 51, 51, 51, 51,  51,  51, 98,
                                        55, 74, 68, 59, 96, 97, 60, 102, 101, 103};
        ASSERT_GE(sent.size(), order.size()) << c.item;
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(sent[i].code, order[i]) << c.item << " " << i;
        EXPECT_TRUE(
            std::all_of(sent.begin(), sent.end(), [](const SentCommand& s) { return s.force && s.framed; }));
        const auto bytes = fmMain->UnitControl->Image().Bytes();
        EXPECT_TRUE(std::equal(EffectPresetTable[c.index].begin(), EffectPresetTable[c.index].end(),
                               bytes.begin() + 1096))
            << c.item;
        EXPECT_EQ(fmMain->Find<LSlider>("isEchoGain")->Position(), c.echoGain) << c.item;
        EXPECT_EQ(fmMain->Find<LSlider>("isRvbGain")->Position(), c.rvbGain) << c.item;
        EXPECT_EQ(fmMain->Find<LSlider>("isEchoDelay")->Position(), c.echoDelay) << c.item;
        EXPECT_EQ(fmMain->Find<LBmpButton>("rzbEchoStereo")->Down(), c.stereo) << c.item;
        EXPECT_EQ(fmMain->Find<LBmpButton>("rzbEchoMono")->Down(), !c.stereo) << c.item;
        // The mono/stereo words follow.
        EXPECT_EQ(Caption("lbEchoDelay"),
                  fmMain->GetSidText(c.stereo ? "SID_OUT5_DELAY_STEREO" : "SID_OUT5_DELAY_MONO"));
        EXPECT_EQ(fmMain->SuppressSend, 0);
    }
}
