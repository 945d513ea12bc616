/*
 * Checks the table of control descriptions from which the main window is built. The first four
 * tests read only the table: names and parent order, families of names composed of prefix and
 * suffix, single names, and the numbers stored in selected rows. The last one uses the window
 * fixture and compares the live objects with their rows. Because handlers find controls by
 * strings, a misspelt or missing row would otherwise show up only at run time as a failed lookup.
 */
#include "MainFixture.h"
#include "main/MainInventory.h"

#include <QSet>
#include <QTimer>

// Names the window's handlers look up; every one must be in the table with
// the class those handlers expect.
TEST(Inventory, NamesAreUniqueAndParentsComeFirst) {
    // Names are folded to lower case before they are compared, since control lookup ignores case
    // and two names differing only in case would collide.
    QSet<QString> seen;
    for (const ControlSpec& s : MainInventory()) {
        const QString key = s.name.toLower();
        EXPECT_FALSE(seen.contains(key)) << "duplicate " << s.name.toStdString();
        // A parent must have its own row further up, so that a single pass through the table can
        // create it before its children. Rows without a parent and children of "MainMenu" are
        // exempt.
        if (!s.parent.isEmpty() && s.parent != "MainMenu") {
            EXPECT_TRUE(seen.contains(s.parent.toLower()))
                << s.name.toStdString() << " before its parent " << s.parent.toStdString();
        }
        // The name is added after the parent check, so a row that names itself as parent also
        // fails.
        seen.insert(key);
    }
}

// Handlers join a prefix and a channel suffix to reach a control, so each combination listed here
// must exist with the right kind. For example "isEqFreq" with "Out6" has to give a slider named
// isEqFreqOut6.
TEST(Inventory, FamiliesTheHandlersBuildByName) {
    struct Fam {
        const char* prefix;
        LKind kind;
        // An empty suffix stands for the prefix alone: "isMicVol" with "" looks up isMicVol
        // itself.
        QStringList suffixes;
    };
    const QStringList in3 = {"InA", "InB", "InC"};
    const QStringList ch7 = {"InA", "InB", "InC", "Out1", "Out2", "Out3", "Out4"};
    // The lists nest: ch9 is ch7 with Out5 and Out6 added. Extending ch7 therefore widens the
    // requirement for the families that use either list.
    const QStringList ch9 = ch7 + QStringList{"Out5", "Out6"};
    const QStringList out4 = {"Out1", "Out2", "Out3", "Out4"};
    // The page list stops at Out5, while ch9 goes on to Out6. Out6 has graphs and sliders of its
    // own but is not required to have a menu button or page panel.
    const QStringList pages = {"InA", "InB", "InC", "Out1", "Out2", "Out3", "Out4", "Out5"};
    // Some families are deliberately listed with gaps; cvdEqBw, for instance, is not asked for on
    // Out3, Out5 or Out6. Replacing such a list with ch9 would demand rows that the test does not
    // now require.
    const Fam fams[] = {
        {"rzbMenu", LKind::BmpButton, pages + QStringList{"Gain", "Link"}},
        {"rzgFft", LKind::GroupPanel, pages + QStringList{"Gain"}},
        {"rzgParam", LKind::GroupPanel, pages + QStringList{"Gain"}},
        {"fftDraw", LKind::Graph, ch9},
        {"fftGain", LKind::Graph, {"InA", "InC", "Out5"}},
        {"peqPeq", LKind::BandTable, ch9},
        {"isEqFreq", LKind::Slider, ch9},
        {"isEqBw", LKind::Slider, ch9},
        {"isEqGain", LKind::Slider, ch9},
        {"cvdEqFreq", LKind::ValueBox, ch9},
        {"cvdEqBw", LKind::ValueBox, {"InA", "InB", "InC", "Out1", "Out2", "Out4"}},
        {"cvdEqGain", LKind::ValueBox, {"InA", "InB", "InC", "Out1", "Out2", "Out4"}},
        {"lbEqFreq", LKind::Label, ch9},
        {"lbFftParam", LKind::Label, ch9},
        {"lbFftChannel", LKind::Label, ch9},
        {"vrbEqReset", LKind::PowerButton, ch9},
        {"vrbEqShowAll", LKind::PowerButton, ch9},
        {"vrbEqBypass", LKind::PowerButton, ch7},
        {"pbLevelBackup", LKind::LevelBar, ch7},
        {"pbLevel", LKind::LevelBar, out4},
        {"ilrCompLed", LKind::LedLamp, out4},
        {"isLowCutFreq", LKind::Slider, in3 + QStringList{"Out3"}},
        {"cvdLowCutFreq", LKind::ValueBox, in3 + QStringList{"Out3"}},
        {"rzcLowCutSlop", LKind::ComboBox, in3 + QStringList{"Out3"}},
        {"rzbLowCutBypass", LKind::BmpButton, in3 + QStringList{"Out3"}},
        {"scbPeq", LKind::ScrollBox, in3},
        {"rzbGate", LKind::BmpButton, in3},
        {"isGain", LKind::Slider,
         in3 + QStringList{"Out5", "BackupInC", "BackupOut5", "ExtraInC", "ExtraOut5"}},
        {"rzbPhase", LKind::BmpButton, out4},
        {"rzbComp", LKind::BmpButton, out4},
        {"isCompThreshold", LKind::Slider, out4},
        {"cvdCompThreshold", LKind::ValueBox, out4},
        {"rzbGainMute", LKind::BmpButton,
         out4 + QStringList{"Out1R", "Out4R", "BackupOut1", "BackupOut1R", "BackupOut2", "BackupOut3",
                            "BackupOut4", "BackupOut4R"}},
        {"rzbIn", LKind::BmpButton, {"0", "1", "2", "3", "4"}},
        {"rzbBackupIn", LKind::BmpButton, {"0", "1", "2", "3", "4"}},
        {"isMicVol", LKind::Slider, {"", "Backup1", "Backup2", "Extra"}},
        {"udMicLimit", LKind::UpDown, {"", "Backup1", "Backup2"}},
        {"cvdMicLimit", LKind::ValueBox, {"", "Backup1", "Backup2"}},
        {"rzbMicLimitSub", LKind::BmpButton, {"", "Backup1", "Backup2"}},
        {"rzbMicLimitAdd", LKind::BmpButton, {"", "Backup1", "Backup2"}},
        {"rzsLimitSub", LKind::ShapeButton, {"InC", "BackupInC", "Out5", "BackupOut5"}},
        {"rzsLimitAdd", LKind::ShapeButton, {"InC", "BackupInC", "Out5", "BackupOut5"}},
        {"udLimit", LKind::UpDown, {"InC", "BackupInC", "Out5", "BackupOut5"}},
        {"cvdLimit", LKind::ValueBox, {"InC", "BackupInC", "Out5", "BackupOut5"}},
        {"rzgEq", LKind::GroupPanel, {"Out5", "Out6"}},
    };
    for (const Fam& f : fams)
        for (const QString& s : f.suffixes) {
            // The name is rebuilt the way a handler would build it, so an error in either half
            // shows up as a missing row.
            const QString name = f.prefix + s;
            const ControlSpec* def = FindSpec(name);
            // The kind is read through this pointer on the next line, so a missing row has to end
            // the test here instead of being recorded and passed over.
            ASSERT_NE(def, nullptr) << name.toStdString();
            EXPECT_EQ(def->kind, f.kind) << name.toStdString();
        }
    // Balances of the four outputs and their twins.
    for (const char* stem : {"Mic", "Music", "Echo", "Rvb"})
        for (const QString& o : out4)
            for (const char* k : {"is", "cvd", "lb"})
                for (const char* twin : {"", "Backup"})
                    EXPECT_NE(FindSpec(QString(k) + stem + "Bal" + twin + o), nullptr)
                        << k << stem << "Bal" << twin << o.toStdString();
    // Meter scales.
    for (const char* s : MeterSuffixes)
        for (const char* p : ScalePrefixes)
            EXPECT_NE(FindSpec(QString(p) + s), nullptr) << p << s;
    // FBT levels by "rzbFbtLevel" + digit + suffix.
    for (const char* s : {"InA", "InB"})
        for (int lv = 0; lv < 7; ++lv)
            EXPECT_NE(FindSpec(QString("rzbFbtLevel%1%2").arg(lv).arg(s)), nullptr);
}

// These names do not follow a complete family, so they are listed in full. Only their presence is
// checked, not their kind or parent. When a control is renamed, its row, the lookups that use it
// and this list have to change together.
TEST(Inventory, SingleNamesFromTheWindowsParts) {
    const char* const names[] = {
        "rzgMain", "rzgFunction", "sHeadBase", "lbWorkingStatus", "rzgPreset", "imLeftUpBase",
        "imRightUpBase", "imLeftDownBase", "imRightDownBase", "vrbMicAorB", "vrbMicAandB", "vrbHiModeAuto",
        "vrbHiModeManual", "vrbHiModeVoice", "vrbHiModeDance", "vrbMicEqBypass", "vrbFftGainMicA",
        "vrbFftGainMicB", "vrbFftGainEcho", "vrbFftGainReverb", "lbFftGainInA", "lbFftGainInC",
        "lbFftGainOut5", "lPstNum", "lPstName", "lbPstNum", "lbPstName", "bStore", "bRecall", "rzbAllMute",
        "lbAllMute", "isMicVolExtra", "lbMicVolExtraNum", "isGainExtraInC", "lbGainExtraNumInC",
        "isGainExtraOut5", "lbGainExtraNumOut5", "rzbEqSelEcho", "rzbEqSelRvb", "rzgMicLimit",
        "rzgMicLimitBackup1", "rzgMicLimitBackup2", "rzgLimitInC", "rzgLimitBackupInC", "rzgLimitOut5",
        "rzgLimitBackupOut5", "rzgKeyShiftInC", "udKeyShiftInC", "cvdKeyShiftInC", "rzsKeyShiftAddInC",
        "rzsKeyShiftSubInC", "isDvdGain", "isBgmGain", "cvdDvdGain", "cvdBgmGain", "rzsBBESetup",
        "rzsExciterSetupInA", "rzsExciterSetupInB", "rzbInvInA", "rzbInvInB", "isLDelayOut1", "isRDelayOut1",
        "isLDelayOut4", "isRDelayOut4", "isDelayOut2", "isDelayOut3", "cvdLDelayOut1", "cvdRMeterOut4",
        "cvdMeterOut2", "cvdMeterOut3", "isHighCutFreqOut3", "cvdHighCutFreqOut3", "rzcHighCutSlopOut3",
        "udOut3Agc", "edOut3Agc", "lbAgcOut3", "isEchoPreDelay", "isEchoDelay", "isEchoDelay2",
        "isEchoRepeat", "isEchoRepeat2", "isEchoDouble", "isEchoGain", "rzgEchoRepeat", "rzgEchoDelay",
        "rzgEchoRepeat2", "rzgEchoDelay2", "lbEchoRepeat", "lbEchoDelay", "rzbEchoType1", "rzbEchoType2",
        "rzbEchoMono", "rzbEchoStereo", "isRvbPreDelay", "isRvbTime", "isRvbGain", "isRvbExciter",
        "isRvbReflect", "isRvbStereo", "cvdRvbTime", "lbRvbReflect", "lbEqFreqNameOut3", "lbEqBwNameOut5",
        "lbEqGainNameOut6", "lbEqBwOut3", "lbEqGainOut6", "lbEqParamOut4", "lbLowCutOut3",
        "lbHighCutSlopOut3", "lbGainInA", "lbGainInB", "lbGainOut5", "lbLimitOut5", "lbEchoStyle",
        "lbMicVolBackup1", "lbMicLimitBackup2", "lbBackupInSelectDigital", "lbInSelect", "lbBBE",
        "lbKeyShiftInC", "tmStartConnect", "tmCheckLink", "tmDisconnect", "tmInLevelDet", "tmProcessShow",
        "tmLimitUp", "tmLimitDown", "tmEqCurve", "tmMouseEqCurve", "tmHpLpCurve", "tmPts", "tmUpload",
        "tmPolling", "tmComScan", "tmLinkBroken",
        // menu
        "File", "Open", "Save", "Upload", "Download", "FactoryDefault", "Exit", "Link", "Connect",
        "ConnectHelp", "NetworkSetup", "LinkIpAddrSetting", "UnitIpAddrChange", "Action", "LockSetup",
        "WorkingStatus", "Memorize", "Forget", "U01", "WorkingStatusHelp", "Template", "Effect1", "Effect6",
        "LanguageSel", "ChineseSimplified", "ChineseTraditional", "English", "Help", "InfraredCode",
        "Rs232Code", "Block", "MemoShow", "HidData", "Rvb", "Allpass1", "Tone", "EchoEbEq1", "About"};
    // A non-fatal check, so one run reports every missing name in the list.
    for (const char* n : names)
        EXPECT_NE(FindSpec(n), nullptr) << n;
}

// Samples the numeric columns of the table, since a wrong range or tag would still build a
// working-looking control. The rows chosen include close relatives that differ in one or two
// columns.
TEST(Inventory, RangesTagsAndGroupsTheHandlersRelyOn) {
    struct Case {
        const char* name;
        // A column that a row does not use is expected to be 0, so the buttons below carry zeros
        // for range, page and position and are told apart by tag and group.
        int min, max, page, tag, group, position;
    };
    // Similar names do not imply equal rows. isGainOut5 and isGainBackupOut5 share range, page and
    // start position but have tags 2 and 0, and isGainExtraOut5 pages by 6 instead of 5. Copying
    // one row over another would break the handlers that depend on these numbers.
    const Case cases[] = {
        {"isMicVol", 0, 100, 6, 0, 0, 0},
        {"isGainBackupOut5", 0, 100, 5, 0, 0, 70},
        {"isGainOut5", 0, 100, 5, 2, 0, 70},
        {"isGainExtraOut5", 0, 100, 6, 0, 0, 70},
        {"isLowCutFreqInB", 0, 300, 15, 1, 0, 0},
        {"isLowCutFreqOut3", 0, 140, 7, 5, 0, 0},
        {"isHighCutFreqOut3", 0, 140, 7, 5, 0, 0},
        {"isEqFreqOut3", 0, 118, 0, 5, 0, 0},
        {"isEqGainOut6", 0, 240, 0, 8, 0, 0},
        {"isLDelayOut4", 0, 4800, 240, 2, 0, 0},
        {"isDelayOut3", 0, 4800, 240, 5, 0, 0},
        {"isCompThresholdOut2", -80, 40, 6, 4, 0, 0},
        {"isEchoPreDelay", 0, 250, 1, 1, 0, 0},
        {"isEchoDelay2", 0, 400, 1, 1, 0, 0},
        {"isRvbTime", 0, 199, 1, 1, 0, 0},
        {"isRvbExciter", 0, 70, 1, 0, 0, 0},
        {"isRvbReflect", 0, 30, 1, 1, 0, 0},
        {"isRvbStereo", 0, 50, 1, 2, 0, 0},
        {"isEchoBalBackupOut2", 0, 100, 10, 4, 0, 50},
        {"isMicBalOut4", 0, 100, 10, 6, 0, 100},
        {"udKeyShiftInC", 0, 10, 0, 0, 0, 5},
        {"udOut3Agc", -120, 0, 0, 5, 0, 0},
        {"udMicLimitBackup2", 0, 100, 0, 0, 0, 100},
        {"udLimitBackupOut5", 0, 100, 0, 7, 0, 100},
        {"rzbFbtLevel6InB", 0, 0, 0, 6, 2, 0},
        {"rzbFbtLevel0InA", 0, 0, 0, 0, 1, 0},
        {"rzbGainMuteOut1R", 0, 0, 0, 10, 141, 0},
        {"rzbGainMuteBackupOut4R", 0, 0, 0, 12, 174, 0},
        {"rzsKeyShiftAddInC", 0, 0, 0, 1, 0, 0},
        {"rzbEqSelRvb", 0, 0, 0, 1, 20, 0},
    };
    for (const Case& c : cases) {
        const ControlSpec* s = FindSpec(c.name);
        // Stops before the field comparisons, which all read through the pointer.
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->min, c.min) << c.name;
        EXPECT_EQ(s->max, c.max) << c.name;
        EXPECT_EQ(s->page, c.page) << c.name;
        EXPECT_EQ(s->tag, c.tag) << c.name;
        EXPECT_EQ(s->group, c.group) << c.name;
        EXPECT_EQ(s->position, c.position) << c.name;
    }
    // The number of bands depends on the channel: 20 for InA, 9 for Out1 and 5 for Out3. One
    // shared row count for the band tables would be wrong.
    EXPECT_EQ(FindSpec("peqPeqInA")->rows, 20);
    EXPECT_EQ(FindSpec("peqPeqOut1")->rows, 9);
    EXPECT_EQ(FindSpec("peqPeqOut3")->rows, 5);
    EXPECT_EQ(FindSpec("rzcLowCutSlopInA")->items.size(), 10);
    EXPECT_EQ(FindSpec("tmStartConnect")->interval, 2000);
    EXPECT_TRUE(FindSpec("rzbEqSelEcho")->Has(ControlFlag::Down | ControlFlag::AllowAllUp));
    EXPECT_TRUE(FindSpec("vrbMicAandB")->Has(ControlFlag::Active)); // linked microphones at the start
}

// Runs over the whole table, so a new row is covered without touching the test. It catches a row
// that is listed but not built, or built under another name, tag or parent.
TEST_F(MainWindowTest, EveryRowIsBuiltUnderItsNameAndParent) {
    for (const ControlSpec& s : MainInventory()) {
        QObject* o = fmMain->FindObject(s.name);
        ASSERT_NE(o, nullptr) << s.name.toStdString();
        // FindObject may match regardless of case, so the stored name is compared separately and
        // must have the table's exact spelling.
        EXPECT_EQ(o->objectName(), s.name);
        EXPECT_EQ(ControlTag(o), s.tag) << s.name.toStdString();
        // Objects that are not widgets fail the cast and skip the parent check, as do widgets
        // whose row names no parent.
        if (auto* w = qobject_cast<QWidget*>(o); w && !s.parent.isEmpty()) {
            // The walk climbs until it meets the named ancestor or runs out of parents, in which
            // case p ends as null and the check below fails. The comparison is case-sensitive, so
            // the parent column needs the exact spelling here, although the table-only test folds
            // case.
            QWidget* p = w->parentWidget();
            // A scroll box holds its table in its content widget.
            while (p && p->objectName() != s.parent)
                p = p->parentWidget();
            EXPECT_NE(p, nullptr) << s.name.toStdString() << " not under " << s.parent.toStdString();
        }
    }
    // The window's own lookup must behave like the index: case does not matter, but asking for the
    // wrong class gives null.
    EXPECT_NE(fmMain->Find<LSlider>("ISMICVOL"), nullptr);
    EXPECT_EQ(fmMain->Find<LLabel>("isMicVol"), nullptr);
}
