/*
 * Builds the reverb window from tables and turns each control change into a DSP write. A slider's
 * handler only adds its family index; FamilyChange then looks up the family, refreshes the value
 * box and computes address and value. The switches go through WriteSwitch and the hall buttons
 * through LoadHall, and all of them end in Write, the one place that talks to the unit.
 * Families(), FamilyIndex, InitialPositions, Labels and the constructor's handler table run in the
 * same order and have to be changed together.
 */
#include "dialogs/TfmRvb.h"

#include "dialogs/DialogBuild.h"
#include "protocol/Commands.h"

namespace {

// Layout positions by family, in Tag order from the family's first Tag.
const std::vector<std::vector<int>> InitialPositions = {
    {22, 73, 78, 85},                          // Gain0..3
    {85, 85, 85},                              // Gain4..6
    {998, 662, 443, 303},                      // Delay0..3
    {183, 96, 38},                             // Delay4..6
    {70, 50, 70, 50},                          // ApGain0..3
    {1083, 2903, 1464, 4283},                  // ApDelay0..3
    {1083, 5999, 6801, 5101},                  // TankDelay0..3
    {3861, 4796, 3085, 3219, 3209, 301, 1719}, // LeftOutDelay0..6
    {5085, 5269, 1980, 4311, 3404, 540, 195},  // RightOutDelay0..6
};

// Captions above the sliders, one row per family in FamilyIndex order. They are display text only:
// the object names come from the prefixes in Families().
const std::vector<std::vector<const char*>> Labels = {
    {"Gain0", "Gain1", "Gain2", "Gain3"},
    {"Gain4", "Gain5", "Gain6"},
    {"ApDly0", "ApDly1", "ApDly2", "ApDly3"},
    {"ApDly4", "ApDly5", "ApDly6"},
    {"Gain0", "Gain1", "Gain2", "Gain3"},
    {"ApDly0", "ApDly1", "ApDly2", "ApDly3"},
    {"Delay0", "Delay1", "Delay2", "Delay3"},
    {"Dly0-D3", "Dly1-D3", "Dly2-A4", "Dly3-D4", "Dly4-D1", "Dly5-A2", "Dly6-D2"},
    {"Dly0-D1", "Dly1-D1", "Dly2-A2", "Dly3-D2", "Dly4-D3", "Dly5-A4", "Dly6-D4"},
};

constexpr int ColumnWidth = 50;
constexpr int GroupHeight = 226;

// The output taps 2 and 5 read the shorter all-pass lines.
int FamilyMax(const RvbFamily& f, int tag) {
    // Tags 2 and 5 of both output families stop at 4283, the Max of ApDelay0; the other output
    // tags keep 7182. The bases identify the families here, so a changed base in Families() has to
    // be changed here too.
    if ((f.Base == 0xB2510 || f.Base == 0xB251A) && (tag == 2 || tag == 5))
        return 4283;
    return f.Max;
}

} // namespace

const std::vector<RvbFamily>& TfmRvb::Families() {
    // Built once on first use, so references to its entries stay valid for the whole run. The row
    // order is that of FamilyIndex.
    static const std::vector<RvbFamily> families = {
        {"isGain", "cvdGain", 0, 4, 0xB24E2, true, 100, false, "%4d%%"},
        // Tags 4..6 on this base land right after Delay0..3, as the unit expects.
        {"isGain", "cvdGain", 4, 3, 0xB24EA, true, 100, false, "%4d%%"},
        {"isDelay", "cvdDelay", 0, 4, 0xB24E6, false, 2400, true, "%4d"},
        {"isDelay", "cvdDelay", 4, 3, 0xB24EE, false, 2400, true, "%4d"},
        {"isApGain", "cvdApGain", 0, 4, 0xB24FA, true, 100, false, "%4d%%"},
        {"isApDelay", "cvdApDelay", 0, 4, 0xB24FE, false, 4283, false, "%4d"},
        {"isTankDelay", "cvdTankDelay", 0, 4, 0xB2506, false, 7182, false, "%4d"},
        {"isLeftOutDelay", "cvdLeftOutDelay", 0, 7, 0xB2510, false, 7182, false, "%4d"},
        {"isRightOutDelay", "cvdRightOutDelay", 0, 7, 0xB251A, false, 7182, false, "%4d"},
    };
    return families;
}

TfmRvb::TfmRvb(QWidget* parent) : LSecondaryWindow("fmRvb", parent) {
    setWindowTitle(QString::fromUtf8("混響參數設定"));
    const auto& families = Families();
    // The outer index is the family, the inner one is Tag minus FirstTag; FamilySlider and
    // FamilyBox rely on the sliders being appended in Tag order.
    FSliders.resize(families.size());
    FBoxes.resize(families.size());

    // Groups and the families they hold, left to right.
    struct GroupSpec {
        const char* name;
        const char* caption;
        QPoint at;
        std::vector<int> families;
        int width = 0; // 0: as wide as the columns
    };
    // The lists give the order of the columns from left to right, which need not be the table
    // order: Diffusion shows its delays before its gains.
    const GroupSpec groups[] = {
        {"rzgDiffusion", "Diffusion", {10, 10}, {Delay0, Delay4, Gain0, Gain4}},
        {"rzgTank", "Tank", {10, 246}, {ApGain0, ApDelay0, TankDelay0}},
        {"rzgLeftOutDelay", "Left Output Delay", {10, 482}, {LeftOutDelay0}, 434},
        {"rzgRightOutDelay", "Right Output Delay", {454, 482}, {RightOutDelay0}, 434},
    };
    using Handler = void (TfmRvb::*)(QObject*);
    // Indexed by family, so the entries have to stay in FamilyIndex order; a swapped pair would
    // send a slider's value to another family's addresses.
    const Handler handlers[] = {
        &TfmRvb::isGain0Change,      &TfmRvb::isGain4Change,         &TfmRvb::isDelay0Change,
        &TfmRvb::isDelay4Change,     &TfmRvb::isApGain0Change,       &TfmRvb::isApDelay0Change,
        &TfmRvb::isTankDelay0Change, &TfmRvb::isLeftOutDelay0Change, &TfmRvb::isRightOutDelay0Change};
    for (const GroupSpec& g : groups) {
        int columns = 0;
        for (int fi : g.families)
            columns += families[fi].Count;
        // 50 pixels a column plus 8 at each side: the 7 columns of an output group need 366, the
        // 14 of Diffusion 716.
        const int natural = columns * ColumnWidth + 16;
        const int width = std::max(natural, g.width);
        auto* panel = MakeGroup(this, g.name, g.caption, QRect(g.at, QSize(width, GroupHeight)));
        // Centres the columns in a group wider than they need: with 434 against 366 the first
        // column starts at 8 + 34 = 42.
        int x = 8 + (width - natural) / 2;
        for (int fi : g.families) {
            const RvbFamily& f = families[fi];
            for (int i = 0; i < f.Count; ++i, x += ColumnWidth) {
                const int tag = f.FirstTag + i;
                const QString digit = QString::number(tag);
                // Adding 2 to the prefix skips its "is", so isGain with Tag 0 names its label
                // lbGain0.
                MakeLabel(panel, QString("lb") + (f.Slider + 2) + digit, Labels[fi][i],
                          QRect(x, 22, ColumnWidth, 16));
                auto* s =
                    MakeSlider(panel, f.Slider + digit,
                               {0, FamilyMax(f, tag), f.Thousandths ? 5 : 20, InitialPositions[fi][i], tag},
                               QRect(x + 7, 42, 36, 148));
                auto* b = MakeValueBox(panel, f.Box + digit, QRect(x + 2, 194, ColumnWidth - 4, 22));
                // The box is filled by hand because OnChange is not connected yet. The slider
                // already has its start position, so building the window sends nothing to the
                // unit.
                b->SetText(QString::asprintf(f.Format, s->Position()));
                const Handler h = handlers[fi];
                s->OnChange = [this, h](QObject* sender) { (this->*h)(sender); };
                FSliders[fi].push_back(s);
                FBoxes[fi].push_back(b);
                // Tags 0..3 and 4..6 of the two delay families fill one array without overlap,
                // which lets LoadHall run over all seven.
                if (fi == Delay0 || fi == Delay4)
                    isDelay[tag] = s;
            }
            if (fi == Delay4)
                x += 12; // gains apart from the delays
        }
    }
    // Makes room for the 12 pixels inserted after Delay4, which the column count did not include:
    // 716 becomes 728.
    if (auto* diffusion = findChild<LGroupPanel*>("rzgDiffusion"))
        diffusion->resize(diffusion->width() + 12, diffusion->height());

    // Early reflection, the hall presets and the switches on the right.
    const int right = 10 + 14 * ColumnWidth + 16 + 12 + 10;
    auto* early =
        MakeGroup(this, "rzgRvbEarlyReflect", "Early Reflection", QRect(right, 10, 140, GroupHeight));
    lbRvbEarlyReflectGain = MakeLabel(early, "lbRvbEarlyReflectGain", "Gain", QRect(8, 22, 60, 16));
    isRvbEarlyReflectGain =
        MakeSlider(early, "isRvbEarlyReflectGain", {0, 100, 1, 80, 1}, QRect(20, 42, 36, 148));
    cvdRvbEarlyReflectGain = MakeValueBox(early, "cvdRvbEarlyReflectGain", QRect(10, 194, 56, 22));
    cvdRvbEarlyReflectGain->SetText(QString::asprintf("%d%%", isRvbEarlyReflectGain->Position()));
    isRvbEarlyReflectGain->OnChange = [this](QObject* s) { isRvbEarlyReflectGainChange(s); };
    rzbHallA = MakeButton(early, "rzbHallA", "Hall A", QRect(76, 42, 56, 40), 7, false, 0);
    rzbHallB = MakeButton(early, "rzbHallB", "Hall B", QRect(76, 96, 56, 40), 7, false, 1);
    rzbHallC = MakeButton(early, "rzbHallC", "Hall C", QRect(76, 150, 56, 40), 7, false, 2);
    // Set before OnClick is connected, so LoadHall does not run and the delays keep their
    // InitialPositions.
    rzbHallC->SetDown(true);
    rzbHallA->OnClick = [this](QObject* s) { rzbHallAClick(s); };
    rzbHallB->OnClick = [this](QObject* s) { rzbHallBClick(s); };
    rzbHallC->OnClick = [this](QObject* s) { rzbHallCClick(s); };

    // The Tank group has 12 columns and ends at 626, so the switches start at 636 and reach to the
    // right edge of the Early Reflection group.
    const int switchesLeft = 10 + 12 * ColumnWidth + 16 + 10;
    auto* switches = MakeGroup(this, "rzgRvbSwitches", QString(),
                               QRect(switchesLeft, 246, right + 140 - switchesLeft, GroupHeight));
    struct SwitchSpec {
        // Address of the member that receives the button, so that one loop can fill six different
        // members.
        LBmpButton** button;
        const char* name;
        const char* caption;
        int group;
        bool down;
        Handler click;
    };
    // Each switch has a group number of its own, while the three hall buttons share number 7. The
    // down values are only the starting look; nothing is written until a click.
    const SwitchSpec switchDefs[] = {
        {&rzbEchoInv, "rzbEchoInv", "Echo反向", 1, false, &TfmRvb::rzbEchoInvClick},
        {&rzbRvbInv, "rzbRvbInv", "Rvb反向", 2, false, &TfmRvb::rzbRvbInvClick},
        {&rzbBbeInv, "rzbBbeInv", "BBE反向", 3, true, &TfmRvb::rzbBbeInvClick},
        {&rzbExciterInv, "rzbExciterInv", "Exciter反向", 4, true, &TfmRvb::rzbExciterInvClick},
        {&rzbEchoAfterExciter, "rzbEchoAfterExciter", "Echo取Exciter後", 5, true,
         &TfmRvb::rzbEchoAfterExciterClick},
        {&rzbReverbAfterExciter, "rzbReverbAfterExciter", "Reverb取Exciter後", 6, true,
         &TfmRvb::rzbReverbAfterExciterClick},
    };
    // Two columns with 10 pixels left, between and right: a group 252 wide gives buttons of 111.
    const int bw = (switches->width() - 30) / 2;
    for (int i = 0; i < 6; ++i) {
        const SwitchSpec& s = switchDefs[i];
        *s.button = MakeButton(switches, s.name, QString::fromUtf8(s.caption),
                               QRect(10 + (i % 2) * (bw + 10), 20 + (i / 2) * 64, bw, 44), s.group, true);
        (*s.button)->SetDown(s.down);
        const Handler h = s.click;
        (*s.button)->OnClick = [this, h](QObject* sender) { (this->*h)(sender); };
    }
    setFixedSize(right + 140 + 10, 482 + GroupHeight + 10);
}

// Gives null for an unknown family or a Tag outside it. In Gain4, whose FirstTag is 4, Tag 5 is
// entry 1 and Tag 3 gives -1, hence null.
LSlider* TfmRvb::FamilySlider(int family, int tag) const {
    if (family < 0 || family >= int(FSliders.size()))
        return nullptr;
    const int i = tag - Families()[family].FirstTag;
    return i >= 0 && i < int(FSliders[family].size()) ? FSliders[family][i] : nullptr;
}

LValueBox* TfmRvb::FamilyBox(int family, int tag) const {
    if (family < 0 || family >= int(FBoxes.size()))
        return nullptr;
    const int i = tag - Families()[family].FirstTag;
    return i >= 0 && i < int(FBoxes[family].size()) ? FBoxes[family][i] : nullptr;
}

void TfmRvb::FormShow() {
    lbRvbEarlyReflectGain->SetCaption(Sid("SID_BBE_HI_GAIN"));
}

// While the unit cannot take commands the write is dropped and not kept for later, though the
// control already shows the new value. The thousandths form carries 16 bits, which is ample for
// gains that end at 100 x 10 = 1000.
void TfmRvb::Write(std::uint32_t address, std::uint32_t value, bool thousandths, bool force) {
    if (!Unit.CanSend())
        return;
    const auto addr = std::uint8_t(Unit.GetDeviceAddress());
    if (thousandths)
        Unit.SendCommand(CM_MCS_DSP_THOUSAND(addr, address, std::uint16_t(value)), force);
    else
        Unit.SendCommand(CM_MCS_WRITE_DSP_DIR(addr, address, value), force);
}

// Common path of the family sliders. A sender that is no slider, or whose Tag has no box in the
// family, is ignored before anything is shown or written.
void TfmRvb::FamilyChange(QObject* Sender, int family) {
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s)
        return;
    const RvbFamily& f = Families()[family];
    const int tag = ControlTag(s);
    LValueBox* box = FamilyBox(family, tag);
    if (!box)
        return;
    box->SetText(QString::asprintf(f.Format, s->Position()));
    // Comes after the box text, so a hall preset still updates the numbers while LoadHall alone
    // does the writing.
    if (f.HallGuarded && HallLoading)
        return;
    const int p = s->Position();
    // Adds the full Tag, not the place within the family: Tag 3 of LeftOutDelay0 goes to 0xB2513.
    // A gain at 73 is written as 730, a delay at 443 as 443.
    Write(f.Base + std::uint32_t(tag), std::uint32_t(f.Thousandths ? p * 10 : p), f.Thousandths, false);
}

void TfmRvb::isRvbEarlyReflectGainChange(QObject* Sender) {
    auto* s = qobject_cast<LSlider*>(Sender);
    if (!s)
        return;
    cvdRvbEarlyReflectGain->SetText(QString::asprintf("%d%%", s->Position()));
    // This slider belongs to no family and has one fixed address, but scales like the gains: 80 %
    // is written as 800.
    Write(EarlyReflectAddress, std::uint32_t(s->Position() * 10), true, false);
}

void TfmRvb::isGain0Change(QObject* Sender) {
    FamilyChange(Sender, Gain0);
}
void TfmRvb::isGain4Change(QObject* Sender) {
    FamilyChange(Sender, Gain4);
}
void TfmRvb::isDelay0Change(QObject* Sender) {
    FamilyChange(Sender, Delay0);
}
void TfmRvb::isDelay4Change(QObject* Sender) {
    FamilyChange(Sender, Delay4);
}
void TfmRvb::isApGain0Change(QObject* Sender) {
    FamilyChange(Sender, ApGain0);
}
void TfmRvb::isApDelay0Change(QObject* Sender) {
    FamilyChange(Sender, ApDelay0);
}
void TfmRvb::isTankDelay0Change(QObject* Sender) {
    FamilyChange(Sender, TankDelay0);
}
void TfmRvb::isLeftOutDelay0Change(QObject* Sender) {
    FamilyChange(Sender, LeftOutDelay0);
}
void TfmRvb::isRightOutDelay0Change(QObject* Sender) {
    FamilyChange(Sender, RightOutDelay0);
}

// Writes 1 when the button's state equals oneWhenDown, else 0. With false the sense is turned
// round: a pressed rzbBbeInv writes 0, a released one 1.
void TfmRvb::WriteSwitch(LBmpButton* button, std::uint32_t address, bool oneWhenDown) {
    const bool down = button->Down();
    Write(address, down == oneWhenDown ? 1u : 0u, false, false);
}

void TfmRvb::rzbEchoInvClick(QObject*) {
    // The caption follows the state from the first click on; until then the constructor's text
    // stays.
    rzbEchoInv->SetCaption("Echo" + Sid(rzbEchoInv->Down() ? "SID_MIC_INV_ON" : "SID_MIC_INV_OFF"));
    WriteSwitch(rzbEchoInv, 0xB21D5, true);
}

void TfmRvb::rzbRvbInvClick(QObject*) {
    rzbRvbInv->SetCaption("Rvb" + Sid(rzbRvbInv->Down() ? "SID_MIC_INV_ON" : "SID_MIC_INV_OFF"));
    WriteSwitch(rzbRvbInv, 0xB21D6, true);
}

void TfmRvb::rzbBbeInvClick(QObject*) {
    WriteSwitch(rzbBbeInv, 0xB2425, false);
}

void TfmRvb::rzbExciterInvClick(QObject*) {
    WriteSwitch(rzbExciterInv, 0xB2468, false);
}

void TfmRvb::rzbEchoAfterExciterClick(QObject*) {
    WriteSwitch(rzbEchoAfterExciter, 0xB21E1, false);
}

void TfmRvb::rzbReverbAfterExciterClick(QObject*) {
    WriteSwitch(rzbReverbAfterExciter, 0xB21E2, false);
}

// Moves the seven delay sliders first, then writes them in a second pass. hall indexes HallDelays
// unchecked and has to be 0..2.
void TfmRvb::LoadHall(int hall) {
    HallLoading = 1;
    for (int i = 0; i < 7; ++i)
        isDelay[i]->SetPosition(HallDelays[hall][i]);
    // All seven go out, also those the preset left where they were.
    for (int i = 0; i < 7; ++i) {
        // i is also the Tag, so it is added whole for both families. Hall A sets isDelay[4] to 333
        // and writes it to 0xB24EE + 4 = 0xB24F2.
        const RvbFamily& f = Families()[i < 4 ? Delay0 : Delay4];
        Write(f.Base + std::uint32_t(i), std::uint32_t(isDelay[i]->Position()), false, true);
    }
    // Has to be cleared again, or later moves of the delay sliders would change only their boxes.
    HallLoading = 0;
}

void TfmRvb::rzbHallAClick(QObject*) {
    LoadHall(0);
}
void TfmRvb::rzbHallBClick(QObject*) {
    LoadHall(1);
}
void TfmRvb::rzbHallCClick(QObject*) {
    LoadHall(2);
}
