/*
 * Checks that the main window's captions come from the language tables and follow both the chosen
 * language and the state of the controls. A long table pairs controls with text ids, and each
 * caption is compared with what GetSidText returns for its id, which tests the wiring and not the
 * wording. A few literal words then test the wording itself. Captions that depend on a state are
 * checked by setting a button, the image or the connection first and having the texts applied
 * afterwards. Qt's own button words and the band type words have tests of their own.
 */
#include "MenuFixture.h"

#include "controls/TMyPEQGain.h"
#include "main/MainInventory.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>

namespace {

// One caption to check. Several rows may share an id, as the EQ reset buttons of the different
// pages do, but a control should stand in one row only, because its caption is later stored under
// its name.
struct TextRow {
    // Looked up with FindObject, so it may name a menu item as well as a widget.
    const char* control;
    // Handed to GetSidText as it stands, so it must be spelt exactly like the id known there.
    const char* sid;
};

// Every fixed caption of the main window, by control, with its text id.
const TextRow FixedRows[] = {
    {"File", "SID_FILE"},
    {"Open", "SID_OPEN"},
    {"Save", "SID_SAVE"},
    {"Upload", "SID_UPLOAD"},
    {"Download", "SID_DOWNLOAD"},
    {"Exit", "SID_EXIT"},
    {"Link", "SID_CONNECT"},
    {"UnitIpAddrChange", "SID_CHANGE_IP"},
    {"LinkIpAddrSetting", "SID_LINK_IP"},
    {"NetworkSetup", "SID_SET_NETWORK"},
    {"ConnectHelp", "SID_CONNECT_HELP"},
    {"Action", "SID_LOCK"},
    {"LockSetup", "SID_LOCK_SETUP"},
    {"WorkingStatus", "SID_WORK_STATUS"},
    {"Memorize", "SID_MEMORIZE"},
    {"Forget", "SID_FORGET"},
    {"U01", "SID_U01"},
    {"WorkingStatusHelp", "SID_WORK_STATUS_HELP"},
    {"Template", "SID_TEMPLATE"},
    {"Effect1", "SID_MIC_EFF_EFFECT1"},
    {"Effect2", "SID_MIC_EFF_EFFECT2"},
    {"Effect3", "SID_MIC_EFF_EFFECT3"},
    {"Effect4", "SID_MIC_EFF_EFFECT4"},
    {"Effect5", "SID_MIC_EFF_EFFECT5"},
    {"Effect6", "SID_MIC_EFF_EFFECT6"},
    {"LanguageSel", "SID_LANGUAGE"},
    {"ChineseSimplified", "SID_CHINESE_SIMPLIFIED"},
    {"ChineseTraditional", "SID_CHINESE_TRODITIONAL"},
    {"English", "SID_ENGLISH"},
    {"Help", "SID_HELP"},
    {"InfraredCode", "SID_INFRARED_CODE"},
    {"Rs232Code", "SID_RS232_CODE"},
    {"FactoryDefault", "SID_RETRUN_FACTORY"},
    {"Block", "SID_BLOCK"},
    {"About", "SID_ABOUT"},
    {"rzbMenuGain", "SID_PANEL_GAIN"},
    {"rzbMenuInB", "SID_PANEL_MICB"},
    {"rzbMenuInC", "SID_PANEL_MUSIC"},
    {"rzbMenuOut1", "SID_PANEL_MAIN"},
    {"rzbMenuOut2", "SID_PANEL_CENTER"},
    {"rzbMenuOut3", "SID_PANEL_SUBWOOF"},
    {"rzbMenuOut4", "SID_PANEL_AUX"},
    {"rzbMenuOut5", "SID_PANEL_EFFECT"},
    {"lPstNum", "SID_PST_NUM"},
    {"lPstName", "SID_PST_NAME"},
    {"bStore", "SID_BT_STORE"},
    {"bRecall", "SID_BT_RECALL"},
    {"rzbAllMute", "SID_BT_ALL_MUTE"},
    {"lbAllMute", "SID_MIC_MUSIC"},
    {"lbFftGainInA", "SID_PANEL_MIC"},
    {"lbFftGainInC", "SID_PANEL_MUSIC"},
    {"lbMicVolExtra", "SID_VOL_MIC_ALL"},
    {"lbMicVol", "SID_VOL_MIC_ALL"},
    {"lbMicVolBackup1", "SID_OUT5_GAIN"},
    {"lbMicVolBackup2", "SID_OUT5_GAIN"},
    {"lbGainBackupInC", "SID_VOL_MUSIC"},
    {"lbGainExtraInC", "SID_VOL_MUSIC"},
    {"lbGainBackupOut1", "SID_VOL_MAIN"},
    {"lbGainBackupOut2", "SID_VOL_CENTER"},
    {"lbGainBackupOut3", "SID_VOL_SUBWOOF"},
    {"lbGainBackupOut4", "SID_VOL_AUX"},
    {"lbMicBalBackupOut1", "SID_OUT1_BAL_MIC"},
    {"lbMicBalBackupOut2", "SID_OUT1_BAL_MIC"},
    {"lbMicBalBackupOut3", "SID_OUT1_BAL_MIC"},
    {"lbMicBalBackupOut4", "SID_OUT1_BAL_MIC"},
    {"lbMusicBalBackupOut1", "SID_OUT1_BAL_MUSIC"},
    {"lbMusicBalBackupOut2", "SID_OUT1_BAL_MUSIC"},
    {"lbMusicBalBackupOut3", "SID_OUT1_BAL_MUSIC"},
    {"lbMusicBalBackupOut4", "SID_OUT1_BAL_MUSIC"},
    {"lbEchoBalBackupOut1", "SID_OUT1_BAL_ECHO"},
    {"lbEchoBalBackupOut2", "SID_OUT1_BAL_ECHO"},
    {"lbEchoBalBackupOut3", "SID_OUT1_BAL_ECHO"},
    {"lbEchoBalBackupOut4", "SID_OUT1_BAL_ECHO"},
    {"lbRvbBalBackupOut1", "SID_OUT1_BAL_RVB"},
    {"lbRvbBalBackupOut2", "SID_OUT1_BAL_RVB"},
    {"lbRvbBalBackupOut3", "SID_OUT1_BAL_RVB"},
    {"lbRvbBalBackupOut4", "SID_OUT1_BAL_RVB"},
    {"lbGainExtraOut5", "SID_VOL_EFFECT"},
    {"lbGainBackupOut5", "SID_VOL_EFFECT"},
    {"lbMicLimit", "SID_MIC_LIMIT"},
    {"lbMicLimitBackup1", "SID_MIC_LIMIT"},
    {"lbMicLimitBackup2", "SID_MIC_LIMIT"},
    {"lbLimitBackupInC", "SID_MUSIC_LIMIT"},
    {"lbLimitBackupOut5", "SID_OUT5_LIMIT"},
    {"rzbGainMuteBackupOut1", "SID_OUT1_MUTE"},
    {"rzbGainMuteBackupOut1R", "SID_OUT1R_MUTE"},
    {"rzbGainMuteBackupOut2", "SID_OUT2_MUTE"},
    {"rzbGainMuteBackupOut3", "SID_OUT3_MUTE"},
    {"rzbGainMuteBackupOut4", "SID_OUT4_MUTE"},
    {"rzbGainMuteBackupOut4R", "SID_OUT4R_MUTE"},
    {"lbBackupInSelect", "SID_MUSIC_SEL"},
    {"lbBackupInSelectDigital", "SID_MUSIC_SEL_DIGITAL"},
    {"rzbBackupIn0", "SID_MUSIC_SEL0"},
    {"rzbBackupIn2", "SID_MUSIC_SEL5"},
    {"rzbBackupIn3", "SID_MUSIC_SEL4"},
    {"vrbFftGainMicA", "SID_VOL_MICA"},
    {"vrbFftGainMicB", "SID_VOL_MICB"},
    {"vrbFftGainEcho", "SID_ECHO_CURVE"},
    {"vrbFftGainReverb", "SID_RVB_CURVE"},
    {"lbFftParamInA", "SID_PARAM"},
    {"vrbEqResetInA", "SID_RESET_EQ"},
    {"vrbEqBypassInA", "SID_BYPASS_EQ"},
    {"lbFbtInA", "SID_MIC_FBQ"},
    {"lbLowCutFreqInA", "SID_MIC_HPF"},
    {"lbEqParamInA", "SID_MIC_PARAM"},
    {"lbEqInA", "SID_MIC_PEQ"},
    {"lbLowCutSlopInA", "SID_MIC_HPSLOP"},
    {"rzbLowCutBypassInA", "SID_MIC_HPBYPASS"},
    {"lbEqFreqInA", "SID_MIC_PEQFREQ"},
    {"lbEqBwInA", "SID_MIC_PEQBW"},
    {"lbEqGainInA", "SID_MIC_PEQGAIN"},
    {"rzbFbtLevel0InA", "SID_MIC_FBT0"},
    {"rzbFbtLevel1InA", "SID_MIC_FBT1"},
    {"rzbFbtLevel2InA", "SID_MIC_FBT2"},
    {"rzbFbtLevel3InA", "SID_MIC_FBT3"},
    {"rzbFbtLevel4InA", "SID_MIC_FBT4"},
    {"rzbFbtLevel5InA", "SID_MIC_FBT5"},
    {"rzbFbtLevel6InA", "SID_MIC_FBT6"},
    {"lbGateInA", "SID_MIC_GATE"},
    {"vrbEqShowAllInA", "SID_SHOW_ALL_EQ"},
    {"lbExciterInA", "SID_MIC_EXCITER"},
    {"rzsExciterSetupInA", "SID_MIC_EXCITER_SETUP"},
    {"lbFftParamInB", "SID_PARAM"},
    {"vrbEqResetInB", "SID_RESET_EQ"},
    {"vrbEqBypassInB", "SID_BYPASS_EQ"},
    {"lbFbtInB", "SID_MIC_FBQ"},
    {"lbLowCutFreqInB", "SID_MIC_HPF"},
    {"lbEqParamInB", "SID_MIC_PARAM"},
    {"lbEqInB", "SID_MIC_PEQ"},
    {"lbLowCutSlopInB", "SID_MIC_HPSLOP"},
    {"rzbLowCutBypassInB", "SID_MIC_HPBYPASS"},
    {"lbEqFreqInB", "SID_MIC_PEQFREQ"},
    {"lbEqBwInB", "SID_MIC_PEQBW"},
    {"lbEqGainInB", "SID_MIC_PEQGAIN"},
    {"rzbFbtLevel0InB", "SID_MIC_FBT0"},
    {"rzbFbtLevel1InB", "SID_MIC_FBT1"},
    {"rzbFbtLevel2InB", "SID_MIC_FBT2"},
    {"rzbFbtLevel3InB", "SID_MIC_FBT3"},
    {"rzbFbtLevel4InB", "SID_MIC_FBT4"},
    {"rzbFbtLevel5InB", "SID_MIC_FBT5"},
    {"rzbFbtLevel6InB", "SID_MIC_FBT6"},
    {"lbGateInB", "SID_MIC_GATE"},
    {"vrbEqShowAllInB", "SID_SHOW_ALL_EQ"},
    {"lbExciterInB", "SID_MIC_EXCITER"},
    {"rzsExciterSetupInB", "SID_MIC_EXCITER_SETUP"},
    {"lbFftChannelInB", "SID_PANEL_MICB"},
    {"lbGainInB", "SID_MICB_LEVEL"},
    {"lbKeyShiftInC", "SID_MUSIC_KEYSHIFT"},
    {"lbFftChannelInC", "SID_PANEL_MUSIC"},
    {"lbFftParamInC", "SID_PARAM"},
    {"vrbEqResetInC", "SID_RESET_EQ"},
    {"vrbEqBypassInC", "SID_BYPASS_EQ"},
    {"lbGateInC", "SID_MUSIC_GATE"},
    {"lbBBE", "SID_MUSIC_BBE"},
    {"rzsBBESetup", "SID_MUSIC_BBE_SETUP"},
    {"lbGainInC", "SID_MUSIC_LEVEL"},
    {"lbLimitInC", "SID_MUSIC_LIMIT"},
    {"lbLowCutInC", "SID_MUSIC_HPF"},
    {"lbLowCutSlopInC", "SID_MUSIC_HPSLOP"},
    {"rzbLowCutBypassInC", "SID_MUSIC_HPBYPASS"},
    {"lbEqInC", "SID_MUSIC_PEQ"},
    {"lbEqParamInC", "SID_MUSIC_PARAM"},
    {"lbEqFreqInC", "SID_MUSIC_PEQFREQ"},
    {"lbEqBwInC", "SID_MUSIC_PEQBW"},
    {"lbEqGainInC", "SID_MUSIC_PEQGAIN"},
    {"lbInSelect", "SID_MUSIC_SEL"},
    {"lbInSelectDigital", "SID_MUSIC_SEL_DIGITAL"},
    {"rzbIn0", "SID_MUSIC_SEL0"},
    {"rzbIn2", "SID_MUSIC_SEL5"},
    {"rzbIn3", "SID_MUSIC_SEL4"},
    {"vrbEqShowAllInC", "SID_SHOW_ALL_EQ"},
    {"lbFftParamOut1", "SID_PARAM"},
    {"vrbEqResetOut1", "SID_RESET_EQ"},
    {"vrbEqBypassOut1", "SID_BYPASS_EQ"},
    {"lbMicBalOut1", "SID_OUT1_BAL_MIC"},
    {"lbMusicBalOut1", "SID_OUT1_BAL_MUSIC"},
    {"lbEchoBalOut1", "SID_OUT1_BAL_ECHO"},
    {"lbRvbBalOut1", "SID_OUT1_BAL_RVB"},
    {"vrbEqShowAllOut1", "SID_SHOW_ALL_EQ"},
    {"lbFftParamOut2", "SID_PARAM"},
    {"vrbEqResetOut2", "SID_RESET_EQ"},
    {"vrbEqBypassOut2", "SID_BYPASS_EQ"},
    {"lbMicBalOut2", "SID_OUT1_BAL_MIC"},
    {"lbMusicBalOut2", "SID_OUT1_BAL_MUSIC"},
    {"lbEchoBalOut2", "SID_OUT1_BAL_ECHO"},
    {"lbRvbBalOut2", "SID_OUT1_BAL_RVB"},
    {"vrbEqShowAllOut2", "SID_SHOW_ALL_EQ"},
    {"lbFftParamOut3", "SID_PARAM"},
    {"vrbEqResetOut3", "SID_RESET_EQ"},
    {"vrbEqBypassOut3", "SID_BYPASS_EQ"},
    {"lbMicBalOut3", "SID_OUT1_BAL_MIC"},
    {"lbMusicBalOut3", "SID_OUT1_BAL_MUSIC"},
    {"lbEchoBalOut3", "SID_OUT1_BAL_ECHO"},
    {"lbRvbBalOut3", "SID_OUT1_BAL_RVB"},
    {"vrbEqShowAllOut3", "SID_SHOW_ALL_EQ"},
    {"lbFftParamOut4", "SID_PARAM"},
    {"vrbEqResetOut4", "SID_RESET_EQ"},
    {"vrbEqBypassOut4", "SID_BYPASS_EQ"},
    {"lbMicBalOut4", "SID_OUT1_BAL_MIC"},
    {"lbMusicBalOut4", "SID_OUT1_BAL_MUSIC"},
    {"lbEchoBalOut4", "SID_OUT1_BAL_ECHO"},
    {"lbRvbBalOut4", "SID_OUT1_BAL_RVB"},
    {"vrbEqShowAllOut4", "SID_SHOW_ALL_EQ"},
    {"lbFftChannelOut1", "SID_PANEL_MAIN"},
    {"lbEqOut1", "SID_OUT1_PEQ"},
    {"lbEqFreqOut1", "SID_OUT1_PEQFREQ"},
    {"lbEqBwOut1", "SID_OUT1_PEQBW"},
    {"lbEqParamOut1", "SID_OUT1_PARAM"},
    {"lbEqGainOut1", "SID_OUT1_PEQGAIN"},
    {"lbGainOut1", "SID_VOL_MAIN"},
    {"rzbGainMuteOut1", "SID_OUT1_MUTE"},
    {"rzbGainMuteOut1R", "SID_OUT1R_MUTE"},
    {"lbLDelayOut1", "SID_OUT1_L_DELAY"},
    {"lbRDelayOut1", "SID_OUT1_R_DELAY"},
    {"lbCompOut1", "SID_OUT1_COMP"},
    {"rzbCompOut1", "SID_OUT1_COMP_BN"},
    {"lbFftChannelOut2", "SID_PANEL_CENTER"},
    {"lbEqOut2", "SID_OUT2_PEQ"},
    {"lbEqFreqOut2", "SID_OUT2_PEQFREQ"},
    {"lbEqBwOut2", "SID_OUT2_PEQBW"},
    {"lbEqParamOut2", "SID_OUT2_PARAM"},
    {"lbEqGainOut2", "SID_OUT2_PEQGAIN"},
    {"lbGainOut2", "SID_VOL_CENTER"},
    {"rzbGainMuteOut2", "SID_OUT2_MUTE"},
    {"lbDelayOut2", "SID_OUT2_DELAY"},
    {"lbCompOut2", "SID_OUT2_COMP"},
    {"rzbCompOut2", "SID_OUT2_COMP_BN"},
    {"lbFftChannelOut3", "SID_PANEL_SUBWOOF"},
    {"lbEqOut3", "SID_OUT3_PEQ"},
    {"lbEqFreqNameOut3", "SID_OUT3_PEQFREQ"},
    {"lbEqBwNameOut3", "SID_OUT3_PEQBW"},
    {"lbEqGainNameOut3", "SID_OUT3_PEQGAIN"},
    {"lbGainOut3", "SID_VOL_SUBWOOF"},
    {"rzbGainMuteOut3", "SID_OUT3_MUTE"},
    {"lbDelayOut3", "SID_OUT3_DELAY"},
    {"lbCompOut3", "SID_OUT3_COMP"},
    {"rzbCompOut3", "SID_OUT3_COMP_BN"},
    {"lbAgcOut3", "SID_OUT3_AGC"},
    {"lbLowCutOut3", "SID_OUT3_HPF"},
    {"lbLowCutSlopOut3", "SID_OUT3_HPSLOP"},
    {"rzbLowCutBypassOut3", "SID_OUT3_LPBYPASS"},
    {"lbHighCutOut3", "SID_OUT3_LPF"},
    {"lbHighCutSlopOut3", "SID_OUT3_LPSLOP"},
    {"lbFftChannelOut4", "SID_PANEL_AUX"},
    {"lbEqOut4", "SID_OUT4_PEQ"},
    {"lbEqFreqOut4", "SID_OUT4_PEQFREQ"},
    {"lbEqBwOut4", "SID_OUT4_PEQBW"},
    {"lbEqGainOut4", "SID_OUT4_PEQGAIN"},
    {"lbEqParamOut4", "SID_OUT4_PARAM"},
    {"lbGainOut4", "SID_VOL_AUX"},
    {"rzbGainMuteOut4", "SID_OUT4_MUTE"},
    {"rzbGainMuteOut4R", "SID_OUT4R_MUTE"},
    {"lbLDelayOut4", "SID_OUT4_L_DELAY"},
    {"lbRDelayOut4", "SID_OUT4_R_DELAY"},
    {"lbCompOut4", "SID_OUT4_COMP"},
    {"rzbCompOut4", "SID_OUT4_COMP_BN"},
    {"rzbEqSelEcho", "SID_ECHO_EQ"},
    {"rzbEqSelRvb", "SID_RVB_EQ"},
    {"lbFftChannelOut5", "SID_ECHO"},
    {"lbFftParamOut5", "SID_EFFECT_PARAM"},
    {"vrbEqResetOut5", "SID_RESET_EQ"},
    {"lbEqOut5", "SID_OUT5_PEQ"},
    {"lbEqFreqNameOut5", "SID_OUT5_PEQFREQ"},
    {"lbEqBwNameOut5", "SID_OUT5_PEQBW"},
    {"lbEqGainNameOut5", "SID_OUT5_PEQGAIN"},
    {"vrbEqShowAllOut5", "SID_SHOW_ALL_EQ"},
    {"lbFftChannelOut6", "SID_RVB"},
    {"lbFftParamOut6", "SID_EFFECT_PARAM"},
    {"vrbEqResetOut6", "SID_RESET_EQ"},
    {"vrbEqShowAllOut6", "SID_SHOW_ALL_EQ"},
    {"lbEqOut6", "SID_OUT5_PEQ"},
    {"lbEqFreqNameOut6", "SID_OUT5_PEQFREQ"},
    {"lbEqBwNameOut6", "SID_OUT5_PEQBW"},
    {"lbEqGainNameOut6", "SID_OUT5_PEQGAIN"},
    {"lbGainOut5", "SID_OUT5_GAIN"},
    {"lbLimitOut5", "SID_OUT5_LIMIT"},
    {"lbEchoGain", "SID_OUT5_ECHO"},
    {"lbEchoStyle", "SID_OUT5_ECHO_MODE"},
    {"rzbEchoType1", "SID_OUT5_ECHO_TYPE1"},
    {"rzbEchoType2", "SID_OUT5_ECHO_TYPE2"},
    {"rzbEchoMono", "SID_OUT5_ECHO_MONO"},
    {"rzbEchoStereo", "SID_OUT5_ECHO_STEREO"},
    {"lbEchoRepeat2", "SID_OUT5_REPEAT2"},
    {"lbEchoDelay2", "SID_OUT5_DELAY2"},
    {"lbEchoDouble", "SID_OUT5_DOUBLE"},
    {"lbEchoPreDelay", "SID_OUT5_PREDELAY"},
    {"lbRvbGain", "SID_OUT5_RVB"},
    {"lbRvbTime", "SID_OUT5_TIME"},
    {"lbRvbPreDelay", "SID_OUT5_PREDLY"},
    {"lbRvbExciter", "SID_OUT5_EXCITER"},
    {"lbRvbStereo", "SID_OUT5_STEREO"},
    {"lbRvbReflect", "SID_OUT5_REFLECT"},
    {"vrbMicAorB", "SID_VOL_MICAB"},
    {"vrbMicAandB", "SID_VOL_MICA+B"},
    {"vrbHiModeAuto", "SID_HI_MODE_AUTO"},
    {"vrbHiModeManual", "SID_HI_MODE_MANUAL"},
    {"vrbHiModeDance", "SID_HI_MODE_DANCE"},
    {"vrbHiModeVoice", "SID_HI_MODE_VOICE"},
    {"vrbMicEqBypass", "SID_OUT_MIC_EQ_BYPASS"},
};

} // namespace

class MainTextsTest : public MenuTest {
protected:
    // The expected texts are looked up at the moment of the call, so the language has to be chosen
    // before. The argument chooses nothing; it only labels the failure messages.
    void ExpectFixedRows(const char* language) {
        for (const TextRow& r : FixedRows) {
            QObject* o = fmMain->FindObject(r.control);
            // The first missing control ends this helper before CaptionOf can be given a null
            // pointer. The remaining rows are then not checked, but the calling test goes on.
            ASSERT_NE(o, nullptr) << r.control;
            EXPECT_EQ(CaptionOf(o), fmMain->GetSidText(r.sid))
                << language << " " << r.control << " " << r.sid;
        }
    }
};

TEST_F(MainTextsTest, EveryFixedTextFollowsTheLanguageAndComesBack) {
    fmMain->show();
    // No language has been chosen yet, so this checks the one the window starts with. The
    // comparison further down requires it to give the same captions as ChineseSimplified.
    ExpectFixedRows("ChineseGB");
    // The starting captions are kept by control name and used twice: to count how many of them
    // English changes, and as the exact texts that must come back afterwards.
    QHash<QString, QString> chinese;
    for (const TextRow& r : FixedRows)
        chinese.insert(r.control, Caption(r.control));

    Choose("English");
    ExpectFixedRows("English");
    // Each caption that differs from its starting text adds 1. The count is needed because a
    // switch that did nothing would still pass ExpectFixedRows: the caption and the looked-up text
    // would both have stayed Chinese.
    int changed = 0;
    for (const TextRow& r : FixedRows)
        changed += Caption(r.control) != chinese.value(r.control);
    // At least 281 captions must differ. When rows are added to or taken from the table, this
    // limit may have to move with them.
    EXPECT_GT(changed, 280); // a few ids read the same in both tables

    Choose("ChineseSimplified");
    for (const TextRow& r : FixedRows)
        EXPECT_EQ(Caption(r.control), chinese.value(r.control)) << r.control;

    // The hints of the working-status items.
    Choose("English");
    EXPECT_EQ(fmMain->Find<LMenuItem>("Forget")->Hint(), fmMain->GetSidText("SID_FORGET_MEG"));
    // For U01 only the presence of a hint is asked for, not its wording.
    EXPECT_FALSE(fmMain->Find<LMenuItem>("U01")->Hint().isEmpty());
    // Items without an id keep their fixed captions.
    EXPECT_EQ(fmMain->Find<LMenuItem>("HidData")->Caption(), "HidData");
    // This caption is a text of its own and cannot be worked out from the object name.
    EXPECT_EQ(fmMain->Find<LMenuItem>("EchoEbEq1")->Caption(), "Echo Fb Eq");
    EXPECT_EQ(fmMain->Find<LMenuItem>("MemoShow")->Caption(), "Memo Show");
}

TEST_F(MainTextsTest, SpotChecksInBothLanguages) {
    // The expected words are literals, so a wrong entry in a language table shows up here. The
    // check over the whole table cannot notice one, because it takes the expected text from the
    // same lookup that the captions follow.
    struct Case {
        const char* control;
        const char* english;
        // Null leaves the Chinese wording of this control unchecked.
        const char* chinese;
    };
    // Connect and rzbMenuLink also depend on the link state, which is why they are not among the
    // fixed rows; the words given here are those for no link. The number in an effect's English
    // caption is one less than the one in its control name: Effect2 reads Effect1, and Effect6
    // reads Effect5.
    const Case cases[] = {
        {"Connect", "Connect", "连接机器"},
        {"rzbMenuLink", "UnLink", "未连机"},
        {"lbMicBalOut4", "Mic", "话筒量"},
        {"lbMusicBalOut2", "Music", "音乐量"},
        {"lbEchoBalOut3", "Echo", "回声量"},
        {"lbRvbBalOut1", "Reverb", "混响量"},
        {"Effect2", "Effect1 (Stereo Echo)", nullptr},
        {"Effect6", "Effect5 (Long Reverb+Stereo Echo)", nullptr},
    };
    for (const char* language : {"English", "ChineseSimplified"}) {
        Choose(language);
        // Read back from the window after the choice. Any value other than English selects the
        // Chinese column.
        const bool english = fmMain->Language == "English";
        for (const Case& c : cases) {
            const char* want = english ? c.english : c.chinese;
            if (want) {
                // The literals are decoded as UTF-8, so the compiler has to store the Chinese
                // words in that encoding.
                EXPECT_EQ(Caption(c.control), QString::fromUtf8(want)) << c.control << " " << language;
            }
        }
    }
}

// The file choosers and message-box buttons that Qt draws itself follow the
// language too, where the system has Qt's own translations.
TEST_F(MainTextsTest, QtDialogButtonsFollowTheLanguage) {
    // Without this file Qt has no Chinese word to offer and the comparison below could not
    // succeed, so the test is skipped and does not fail.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm"))
        GTEST_SKIP() << "Qt's Chinese translations are not installed";
    // Asks the translators installed at the moment of each call, so no dialog has to be opened.
    // QPlatformTheme is the context under which Qt keeps its standard button texts. If no
    // translator knows the word, translate returns the source text, here Cancel.
    auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    Choose("English");
    EXPECT_EQ(cancel(), "Cancel");
    Choose("ChineseSimplified");
    // Only a different word is asked for, so the test does not depend on the wording in Qt's
    // translation file.
    EXPECT_NE(cancel(), "Cancel");
    // Going back matters as much as going there: a Chinese translator that stayed in force would
    // still answer with its own word.
    Choose("English");
    EXPECT_EQ(cancel(), "Cancel");
}

// These captions depend on the language and on a state at once, so they cannot stand in the table
// of fixed rows. Each part sets the state first, then has the texts applied, and compares the
// caption with the id that belongs to that state.
TEST_F(MainTextsTest, StateTextsFollowTheirStates) {
    Choose("English");
    // Sets the wanted state outright, so the outcome does not depend on the state the button was
    // in before.
    auto down = [](const char* b, bool d) { fmMain->Find<LBmpButton>(b)->SetDown(d); };
    // A button with the text ids for its two states: on applies while the button is down, off
    // while it is up.
    struct Flip {
        const char* button;
        const char* on;
        const char* off;
    };
    const Flip flips[] = {{"rzbInvInA", "SID_MIC_INV_ON", "SID_MIC_INV_OFF"},
                          {"rzbInvInB", "SID_MIC_INV_ON", "SID_MIC_INV_OFF"},
                          {"rzbGateInA", "SID_MIC_GATE_ON", "SID_MIC_GATE_OFF"},
                          {"rzbGateInB", "SID_MIC_GATE_ON", "SID_MIC_GATE_OFF"},
                          {"rzbGateInC", "SID_MUSIC_GATE_ON", "SID_MUSIC_GATE_OFF"},
                          {"rzbPhaseOut1", "SID_OUT1_INV_ON", "SID_OUT1_INV_OFF"},
                          {"rzbPhaseOut2", "SID_OUT2_INV_ON", "SID_OUT2_INV_OFF"},
                          {"rzbPhaseOut3", "SID_OUT3_INV_ON", "SID_OUT3_INV_OFF"},
                          {"rzbPhaseOut4", "SID_OUT4_INV_ON", "SID_OUT4_INV_OFF"}};
    for (const char* language : {"English", "ChineseSimplified"}) {
        Choose(language);
        // Starting with down and ending with up makes each button pass through both states in each
        // language, so a caption stuck on one of them is found.
        for (bool on : {true, false}) {
            for (const Flip& f : flips)
                down(f.button, on);
            // All nine buttons are set before this one call, which therefore has to refresh each
            // caption from the state of its own button.
            fmMain->ApplyLanguage();
            for (const Flip& f : flips)
                EXPECT_EQ(Caption(f.button), fmMain->GetSidText(on ? f.on : f.off)) << f.button << " " << on;
        }
        // The captions of the repeat and delay labels follow the mono and stereo buttons, although
        // neither label is itself a button.
        down("rzbEchoMono", true);
        fmMain->ApplyLanguage();
        EXPECT_EQ(Caption("lbEchoRepeat"), fmMain->GetSidText("SID_OUT5_REPEAT_MONO"));
        EXPECT_EQ(Caption("lbEchoDelay"), fmMain->GetSidText("SID_OUT5_DELAY_MONO"));
        // The mono button is not released by hand, yet the captions must change to the stereo
        // texts. In the next language mono is pressed after stereo, so the pair has to work in
        // both directions.
        down("rzbEchoStereo", true);
        fmMain->ApplyLanguage();
        EXPECT_EQ(Caption("lbEchoRepeat"), fmMain->GetSidText("SID_OUT5_REPEAT_STEREO"));
        EXPECT_EQ(Caption("lbEchoDelay"), fmMain->GetSidText("SID_OUT5_DELAY_STEREO"));
    }

    // Microphones linked or not.
    Choose("English");
    // Held by reference, so the writes below reach the unit control's own image, and ApplyLanguage
    // sees them.
    auto& image = fmMain->UnitControl->Image();
    // Any word but 0 reads as linked, as the fill shows it.
    for (int link : {1, 0, 2}) {
        image.SetMicLink(std::uint16_t(link));
        // The image is written directly here, so the button is put into the matching state by
        // hand. For link 2 it becomes active just as for 1.
        fmMain->Find<LPowerButton>("vrbMicAandB")->SetActive(link != 0);
        fmMain->ApplyLanguage();
        // The leading blanks belong to the caption: two before Mic and one before MicA, which
        // makes both five characters long.
        EXPECT_EQ(Caption("rzbMenuInA"), link ? "  Mic" : " MicA");
        EXPECT_EQ(Caption("lbFftChannelInA"), link ? "  Mic" : " MicA");
        EXPECT_EQ(fmMain->Find<QWidget>("rzbMenuInB")->isEnabled(), link == 0);
        EXPECT_EQ(Caption("lbGainInA"), fmMain->GetSidText(link ? "SID_MIC_LEVEL" : "SID_MICA_LEVEL"));
    }
    image.SetMicLink(1);

    // Linked: the connect item and the link button say so.
    fmMain->Session().Conn().Linked = 1;
    fmMain->ApplyLanguage();
    EXPECT_EQ(Caption("Connect"), fmMain->GetSidText("SID_DISCONNECT"));
    EXPECT_EQ(Caption("rzbMenuLink"), fmMain->GetSidText("SID_LINK"));
    // The captions still show the linked texts at this point. They change with the next
    // ApplyLanguage.
    fmMain->Session().Conn().Linked = 0;

    // Every working status, known or not, follows the language.
    image.SetWorkStatus(1);
    fmMain->ApplyLanguage();
    // The label is put together from the status caption, a colon between blanks, and the word for
    // the status. Status 1 gives Forget.
    EXPECT_EQ(Caption("lbWorkingStatus"), "Working Status : Forget");
    // No word is expected for status 3, so the label must end after the colon and its blank and
    // not keep the word of the status before. Here the new text comes through the change of
    // language, with no separate call to ApplyLanguage.
    image.SetWorkStatus(3);
    Choose("ChineseSimplified");
    EXPECT_EQ(Caption("lbWorkingStatus"), fmMain->GetSidText("SID_WORK_STATUS") + " : ");
}

// A band's type is kept as a number and the words only name it. Changing the language replaces the
// list of words in all nine band tables and must leave the numbers alone.
TEST_F(MainTextsTest, BandTypeWordsChangeAndTheChosenTypesStay) {
    // The types for rows 0 to 4. Each of the five is used once, and rows 0 to 3 hold a type other
    // than their own row number, so types that were reset to one value or filled in by row would
    // not match.
    const int types[] = {3, 0, 1, 2, 4};
    for (const char* language : {"English", "ChineseSimplified", "English"}) {
        for (int c = 0; c < 9; ++c) {
            auto* peq = fmMain->Find<TMyPEQGain>("peqPeq" + ChannelSuffix(c));
            ASSERT_NE(peq, nullptr) << c;
            // The types are written only in a round that goes to English from another language,
            // and before the switch is made. The Chinese round writes nothing, so what it finds
            // was carried over from the round before. The std::string makes == compare the text
            // and not the pointers.
            if (language == std::string("English") && fmMain->Language != "English")
                for (int r = 0; r < 5; ++r)
                    peq->SetTypeValue(r, types[r]);
        }
        Choose(language);
        // Built after the language was chosen, since GetSidText answers in the current one. The
        // order counts, because the lists are compared entry by entry: entry 0 is SID_EQ_TYPE0 and
        // entry 4 is SID_EQ_TYPE4.
        QStringList words;
        for (int k = 0; k < 5; ++k)
            words << fmMain->GetSidText(QString("SID_EQ_TYPE%1").arg(k));
        for (int c = 0; c < 9; ++c) {
            auto* peq = fmMain->Find<TMyPEQGain>("peqPeq" + ChannelSuffix(c));
            EXPECT_EQ(peq->GetEqTypeStrings(), words) << language << " " << c;
            EXPECT_EQ(peq->GetBypassString(), fmMain->GetSidText("SID_EQ_BYPASS")) << language;
            // Row 0, for example, must still hold type 3 after its word has changed.
            for (int r = 0; r < 5; ++r)
                EXPECT_EQ(peq->GetTypeValue(r), types[r]) << language << " " << c << " " << r;
        }
    }
}
