/*
 * Checks the exact bytes that three dialogs send when a control is moved, clicked or picked. Small
 * builders at the top assemble the expected payloads, and tables pair each control with its
 * address, value and caption. Every test reads the fixture's sent list, which keeps growing until
 * it is cleared, so the clear before an action matters as much as the check after it. The tests
 * also separate an operator's action, which sends, from a change made by code, which for the lists
 * must stay silent.
 */
#include "DialogsFixture.h"
#include "dialogs/TfmEchoFbEq.h"
#include "dialogs/TfmRvb.h"
#include "dialogs/TfmTest.h"

#include <QRadioButton>
#include <QTest>

namespace {

// Low byte first, and the top eight bits are dropped: 0x0B24E2 becomes E2 24 0B.
ByteSeq Address3(std::uint32_t a) {
    return {std::uint8_t(a), std::uint8_t(a >> 8), std::uint8_t(a >> 16)};
}

// Five bytes: the address, then the value as 16 bits low byte first. 500 is 0x01F4 and goes out as
// F4 01.
ByteSeq Thousand(std::uint32_t a, int v) {
    ByteSeq p = Address3(a);
    p.push_back(std::uint8_t(v));
    p.push_back(std::uint8_t(v >> 8));
    return p;
}

// Seven bytes: the address, then the value as 32 bits low byte first. 2400 is 0x960 and goes out
// as 60 09 00 00.
ByteSeq Direct(std::uint32_t a, std::uint32_t v) {
    ByteSeq p = Address3(a);
    for (int i = 0; i < 4; ++i)
        p.push_back(std::uint8_t(v >> (8 * i)));
    return p;
}

// What an operator's pick from a list does.
void Pick(LComboBox* c, int index) {
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is raised by hand once the index is in place. It is raised even when the index does not
    // change.
    c->setCurrentIndex(index);
    emit c->activated(index);
}

} // namespace

TEST_F(DialogsTest, DspWriteOfEachFamily) {
    EXPECT_EQ(Thousand(0x0B24E2, 500), (ByteSeq{0xE2, 0x24, 0x0B, 0xF4, 0x01}));
    // Gains go out as code 23 in tenths of a percent, so 7% is sent as 70; delays go out as code
    // 27 unscaled. Positions of 9999 lie beyond the slider's range, and both the payload and the
    // box must show the limit, such as 4283. The numbered gains and delays change base address
    // after index 3: delay 2 is 0xB24E6 + 2, but delay 5 is 0xB24EE + 5.
    struct Case {
        const char* slider;
        int position;
        int code;
        ByteSeq payload;
        const char* box;
        QString text;
    } cases[] = {
        {"isRvbEarlyReflectGain", 55, 23, Thousand(0xB25E3, 550), "cvdRvbEarlyReflectGain", "55%"},
        {"isGain0", 50, 23, Thousand(0xB24E2, 500), "cvdGain0", "  50%"},
        {"isGain3", 100, 23, Thousand(0xB24E5, 1000), "cvdGain3", " 100%"},
        {"isGain5", 40, 23, Thousand(0xB24EA + 5, 400), "cvdGain5", "  40%"},
        {"isDelay2", 2400, 27, Direct(0xB24E8, 2400), "cvdDelay2", "2400"},
        {"isDelay5", 100, 27, Direct(0xB24EE + 5, 100), "cvdDelay5", " 100"},
        {"isApGain1", 7, 23, Thousand(0xB24FB, 70), "cvdApGain1", "   7%"},
        {"isApDelay3", 0, 27, Direct(0xB2501, 0), "cvdApDelay3", "   0"},
        {"isTankDelay2", 7182, 27, Direct(0xB2508, 7182), "cvdTankDelay2", "7182"},
        {"isLeftOutDelay2", 9999, 27, Direct(0xB2512, 4283), "cvdLeftOutDelay2", "4283"},
        {"isLeftOutDelay3", 9999, 27, Direct(0xB2513, 7182), "cvdLeftOutDelay3", "7182"},
        {"isRightOutDelay5", 9999, 27, Direct(0xB251F, 4283), "cvdRightOutDelay5", "4283"},
        {"isRightOutDelay6", 12, 27, Direct(0xB2520, 12), "cvdRightOutDelay6", "  12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        // The controls are found by object name, so renaming one makes the lookup return null and
        // the assertion below stop the test.
        auto* s = fmRvb->findChild<LSlider*>(c.slider);
        auto* b = fmRvb->findChild<LValueBox*>(c.box);
        ASSERT_TRUE(s && b);
        sent.clear();
        s->SetPosition(c.position);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].code, c.code);
        EXPECT_EQ(sent[0].payload, c.payload);
        EXPECT_FALSE(sent[0].force);
        EXPECT_EQ(b->Text(), c.text);
    }
}

TEST_F(DialogsTest, DspDetailStartsWithTheLayoutValues) {
    EXPECT_EQ(fmRvb->cvdRvbEarlyReflectGain->Text(), "80%");
    EXPECT_EQ(fmRvb->findChild<LValueBox*>("cvdGain0")->Text(), "  22%");
    EXPECT_EQ(fmRvb->findChild<LValueBox*>("cvdDelay0")->Text(), " 998");
    EXPECT_EQ(fmRvb->findChild<LSlider*>("isRightOutDelay0")->Position(), 5085);
    EXPECT_EQ(fmRvb->findChild<LSlider*>("isLeftOutDelay6")->Position(), 1719);
    EXPECT_EQ(fmRvb->findChild<LSlider*>("isTankDelay1")->Position(), 5999);
    EXPECT_EQ(fmRvb->findChild<LSlider*>("isRightOutDelay5")->Max(), 4283);
    EXPECT_TRUE(fmRvb->rzbHallC->Down());
    EXPECT_EQ(fmRvb->windowTitle(), QString::fromUtf8("混響參數設定"));
    // findChildren searches the whole tree below the dialog, so the name prefix limits the count
    // to the parameter sliders.
    int sliders = 0;
    for (auto* s : fmRvb->findChildren<LSlider*>())
        sliders += s->objectName().startsWith("is") ? 1 : 0;
    EXPECT_EQ(sliders, 41);
}

// A hall preset writes its seven delays forced, and nothing from the moves.
TEST_F(DialogsTest, HallPresetsWriteSevenForcedDelays) {
    // Hall C is down at the start, so B is pressed first to make a real change. The third pass
    // presses C again while it is already down and must still send all seven delays.
    for (int press = 0; press < 3; ++press) {
        LBmpButton* b = press == 0 ? fmRvb->rzbHallB : fmRvb->rzbHallC;
        const int hall = press == 0 ? 1 : 2;
        SCOPED_TRACE(press);
        sent.clear();
        b->Click();
        ASSERT_EQ(sent.size(), 7u);
        for (int i = 0; i < 7; ++i) {
            // The base changes after the fourth delay, so i = 3 gives 0xB24E9 and i = 4 gives
            // 0xB24F2.
            const std::uint32_t a = (i < 4 ? 0xB24E6 : 0xB24EE) + i;
            EXPECT_EQ(sent[i].code, 27);
            EXPECT_EQ(sent[i].payload, Direct(a, TfmRvb::HallDelays[hall][i]));
            EXPECT_TRUE(sent[i].force);
        }
        // The flag has to be back at zero after a press, or later delay moves by hand would be
        // held back.
        EXPECT_EQ(fmRvb->HallLoading, 0);
    }
    EXPECT_EQ(fmRvb->findChild<LValueBox*>("cvdDelay0")->Text(), "1558");
    // Only the diffusion delays wait for the preset.
    sent.clear();
    // Raising the flag by hand stands for a preset in progress. The delay move is swallowed while
    // the gain move still goes out, which leaves a single command with code 23.
    fmRvb->HallLoading = 1;
    fmRvb->isDelay[3]->SetPosition(10);
    fmRvb->findChild<LSlider*>("isGain3")->SetPosition(10);
    fmRvb->HallLoading = 0;
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 23);
}

TEST_F(DialogsTest, DspSwitches) {
    SetLanguage("English");
    // Each button is clicked twice, so it sends 1 and then 0 and ends where it began. Only the
    // first two buttons change their caption with the state; the other four keep one text.
    struct Case {
        LBmpButton* button;
        std::uint32_t address;
        std::uint32_t first, second;
        QString caption1, caption2;
    } cases[] = {
        {fmRvb->rzbEchoInv, 0xB21D5, 1, 0, "EchoInverse", "EchoNormal"},
        {fmRvb->rzbRvbInv, 0xB21D6, 1, 0, "RvbInverse", "RvbNormal"},
        {fmRvb->rzbBbeInv, 0xB2425, 1, 0, QString::fromUtf8("BBE反向"), QString::fromUtf8("BBE反向")},
        {fmRvb->rzbExciterInv, 0xB2468, 1, 0, QString::fromUtf8("Exciter反向"),
         QString::fromUtf8("Exciter反向")},
        {fmRvb->rzbEchoAfterExciter, 0xB21E1, 1, 0, QString::fromUtf8("Echo取Exciter後"),
         QString::fromUtf8("Echo取Exciter後")},
        {fmRvb->rzbReverbAfterExciter, 0xB21E2, 1, 0, QString::fromUtf8("Reverb取Exciter後"),
         QString::fromUtf8("Reverb取Exciter後")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        sent.clear();
        c.button->Click();
        EXPECT_EQ(c.button->Caption(), c.caption1);
        c.button->Click();
        EXPECT_EQ(c.button->Caption(), c.caption2);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].payload, Direct(c.address, c.first));
        EXPECT_EQ(sent[1].payload, Direct(c.address, c.second));
        EXPECT_FALSE(sent[0].force);
    }
    SetLanguage("ChineseGB");
    // The button was left off by the two clicks above, so this single click turns it on and must
    // give the on text in the new language.
    fmRvb->rzbEchoInv->Click();
    EXPECT_EQ(fmRvb->rzbEchoInv->Caption(), "Echo" + fmMain->GetSidText("SID_MIC_INV_ON"));
}

TEST_F(DialogsTest, DspDetailLabelInBothLanguages) {
    SetLanguage("English");
    ShowOnce(fmRvb);
    EXPECT_EQ(fmRvb->lbRvbEarlyReflectGain->Caption(), "Gain");
    SetLanguage("ChineseGB");
    ShowOnce(fmRvb);
    EXPECT_EQ(fmRvb->lbRvbEarlyReflectGain->Caption(), QString::fromUtf8("增益"));
    EXPECT_EQ(fmRvb->windowTitle(), QString::fromUtf8("混響參數設定"));
    // Showing the dialog and changing its language must not write to the unit.
    EXPECT_TRUE(sent.empty());
}

TEST_F(DialogsTest, EchoFeedbackEqSendsEachChange) {
    EXPECT_EQ(fmEchoFbEq->size(), QSize(314, 337));
    EXPECT_EQ(fmEchoFbEq->cvdEchoEqFreq[0]->Text(), " 33.5Hz");
    EXPECT_EQ(fmEchoFbEq->cvdEchoEqFreq[1]->Text(), "14.59KHz");
    EXPECT_EQ(fmEchoFbEq->cvdEchoEqFreq[2]->Text(), "10.80KHz");
    const QStringList items = {"BYPASS", "BW -6", "BL  -6", "BW-12", "BL -12", "LR -12"};
    for (LComboBox* c : fmEchoFbEq->rzcEchoEqType) {
        QStringList got;
        for (int i = 0; i < c->count(); ++i)
            got << c->itemText(i);
        EXPECT_EQ(got, items);
        EXPECT_FALSE(c->isEditable());
    }
    // One change sends the whole band: byte 0 is the band's index, bytes 2 and 3 the frequency
    // position low byte first, and the last byte the index in the type list. Moving the frequency
    // therefore repeats the current type.
    fmEchoFbEq->isEchoEqFreq[0]->SetPosition(30);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 73);
    EXPECT_EQ(sent[0].payload, (ByteSeq{0, 1, 30, 0, 1}));
    EXPECT_FALSE(sent[0].force);
    Pick(fmEchoFbEq->rzcEchoEqType[2], 0);
    ASSERT_EQ(sent.size(), 2u);
    // 273 is 0x0111, so it is sent as 11 01. It is the untouched position of the third band, shown
    // as 10.80KHz at the start.
    EXPECT_EQ(sent[1].payload, (ByteSeq{2, 0, 273 & 0xFF, 273 >> 8, 0}));
    Pick(fmEchoFbEq->rzcEchoEqType[1], 5);
    EXPECT_EQ(sent.back().payload, (ByteSeq{1, 0, 286 & 0xFF, 286 >> 8, 5}));
    // Code moving a list runs nothing.
    sent.clear();
    fmEchoFbEq->rzcEchoEqType[0]->SetItemIndex(3);
    EXPECT_TRUE(sent.empty());
    // The texts fit 1000 * 2^((pos - 170) / 30) Hz, thirty steps to the octave: 0 gives 19.7Hz and
    // 300 gives 20.16KHz. The unit switches at 1 kHz, between positions 169 and 170.
    for (auto [pos, text] :
         {std::pair{169, " 977.2Hz"}, {170, "1.00KHz"}, {0, " 19.7Hz"}, {300, "20.16KHz"}}) {
        fmEchoFbEq->isEchoEqFreq[1]->SetPosition(pos);
        EXPECT_EQ(fmEchoFbEq->cvdEchoEqFreq[1]->Text(), text);
        // Type 5 was picked for this band earlier and must go along with each frequency.
        EXPECT_EQ(sent.back().payload.back(), 5);
    }
}

TEST_F(DialogsTest, TestSignalModes) {
    EXPECT_EQ(fmTest->size(), QSize(282, 208));
    EXPECT_EQ(fmTest->windowTitle(), "Input Signal Select");
    ASSERT_EQ(fmTest->cbSineFreq->count(), 31);
    EXPECT_EQ(fmTest->cbSineFreq->itemText(0), "20Hz");
    EXPECT_EQ(fmTest->cbSineFreq->itemText(17), "1KHz");
    EXPECT_EQ(fmTest->cbSineFreq->itemText(22), "3.15KHz");
    EXPECT_EQ(fmTest->cbSineFreq->itemText(30), "20KHz");
    EXPECT_FALSE(fmTest->cbSineFreq->isEditable());
    EXPECT_TRUE(fmTest->rbAnalogIn->isChecked());
    EXPECT_EQ(fmTest->cbSineFreq->ItemIndex(), 0);

    // Compares all commands since the last call and then empties the list, so the calls below
    // depend on their order. A payload is the signal mode followed by the frequency index. A wrong
    // count leaves the lambda before the clear, so later calls would then fail too.
    auto expectSent = [this](std::vector<ByteSeq> payloads) {
        ASSERT_EQ(sent.size(), payloads.size());
        for (std::size_t i = 0; i < payloads.size(); ++i) {
            EXPECT_EQ(sent[i].code, 57);
            EXPECT_EQ(sent[i].payload, payloads[i]);
            EXPECT_TRUE(sent[i].force);
        }
        sent.clear();
    };
    fmTest->cbSineFreq->SetItemIndex(17);
    expectSent({});
    QTest::mouseClick(fmTest->rbPinkNoise, Qt::LeftButton);
    expectSent({{1, 17}});
    // The checked one again: no change, nothing sent.
    QTest::mouseClick(fmTest->rbPinkNoise, Qt::LeftButton);
    expectSent({});
    QTest::mouseClick(fmTest->rbAnalogIn, Qt::LeftButton);
    expectSent({{0, 17}});
    Pick(fmTest->cbSineFreq, 17);
    EXPECT_TRUE(fmTest->rbSineWave->isChecked());
    // The pick sends twice: once because it checks the sine button and once for the frequency
    // itself. With sine already checked, the next pick sends once.
    expectSent({{3, 17}, {3, 17}});
    Pick(fmTest->cbSineFreq, 30);
    expectSent({{3, 30}});
    QTest::mouseClick(fmTest->rbWhiteNoise, Qt::LeftButton);
    // The noise mode still carries the last frequency index, 30.
    expectSent({{2, 30}});
}
