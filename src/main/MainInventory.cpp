/*
 * Builds the flat table that describes the controls, menu items and timers of the main window:
 * kind, parent, geometry, tag, group, range and text id. Build calls the Add functions in turn;
 * each appends rows through Table and fills in the optional fields through the Row it gets back.
 * Parents are given by name only, so the row order matters: a parent panel comes before its
 * children, and later siblings lie in front of earlier ones. MainInventory builds the table on
 * first use and then hands out the same one, which FindSpec searches by name. ChannelSuffix turns
 * a channel number into the ending used in the control names.
 */
#include "main/MainInventory.h"

#include <QHash>
#include <algorithm>
#include <deque>
#include <vector>

using namespace ControlFlag;

namespace {

// A row under construction; every setter returns the row so that a line of
// the table reads left to right.
struct Row {
    // Refers to the element stored in the table, not to a copy, so a setter called later, as on r
    // in AddTopBar, still changes the table.
    ControlSpec& s;
    // Sets all three values together: leaving out page writes 0 over a page set earlier.
    Row& Range(int min, int max, int page = 0) {
        s.min = min;
        s.max = max;
        s.page = page;
        return *this;
    }
    Row& Pos(int p) {
        s.position = p;
        return *this;
    }
    Row& Tag(int t) {
        s.tag = t;
        return *this;
    }
    Row& Group(int g) {
        s.group = g;
        return *this;
    }
    // The only setter that adds to what is there instead of replacing it. Flags(Bold) followed by
    // Flags(Green) leaves both bits set, and no setter can clear a bit again.
    Row& Flags(unsigned f) {
        s.flags |= f;
        return *this;
    }
    Row& Text(const QString& t) {
        s.text = t;
        return *this;
    }
    Row& Sid(const QString& id) {
        s.sid = id;
        return *this;
    }
    Row& Rows(int n) {
        s.rows = n;
        return *this;
    }
    Row& Interval(int ms) {
        s.interval = ms;
        return *this;
    }
    Row& MaxLength(int n) {
        s.maxLength = n;
        return *this;
    }
    Row& Items(const QStringList& items) {
        s.items = items;
        return *this;
    }
};

// The index in this list is the position of the slope combo boxes: AddCut starts them at 1, which
// is "BL -6". Reordering or inserting entries changes which slope a given position selects.
const QStringList SlopeItems = {"BW -6",  "BL -6",  "BW -12", "BL -12", "LK -12",
                                "BW -18", "BL -18", "BW -24", "BL -24", "LK -24"};

class Table {
public:
    // Appends a spec with its default values and sets the fields that every row has. x and y count
    // from the parent's top left corner. Names are not checked here; of two rows with the same
    // name FindSpec returns the first.
    Row Add(const QString& name, LKind kind, const QString& parent, int x, int y, int w, int h) {
        rows.push_back(ControlSpec{});
        ControlSpec& s = rows.back();
        s.name = name;
        s.kind = kind;
        s.parent = parent;
        s.geometry = QRect(x, y, w, h);
        return Row{s};
    }
    // Menu items have no place of their own, so their rectangle is all zero. The parent is the
    // name of the enclosing menu, or "MainMenu" for the entries of the bar itself, a name that has
    // no row in this table.
    Row Menu(const QString& name, const QString& parent, const QString& sid, const QString& text = {}) {
        return Add(name, LKind::Menu, parent, 0, 0, 0, 0).Sid(sid).Text(text);
    }
    Row Timer(const QString& name, int interval) {
        return Add(name, LKind::Timer, {}, 0, 0, 0, 0).Interval(interval);
    }

    // A framed column of label, vertical fader and value box.
    void Strip(const QString& panel, const QString& parent, int x, int y, int w, int h, const QString& label,
               const QString& sid, const QString& slider, const QString& box, int tag, int min, int max,
               int page, int pos) {
        // All inner places follow from w and h. In a strip of 72 by 134 the label is 68 wide, the
        // fader starts at x = (72 - 30) / 2 = 21 and runs from y 21 to 107, and the value box
        // starts at y 109 and is 64 wide.
        Add(panel, LKind::GroupPanel, parent, x, y, w, h);
        Add(label, LKind::Label, panel, 2, 3, w - 4, 16).Sid(sid).Flags(Center | Small | Heading);
        Add(slider, LKind::Slider, panel, (w - 30) / 2, 21, 30, h - 48)
            .Range(min, max, page)
            .Pos(pos)
            .Tag(tag)
            .Flags(Vertical);
        // The box repeats the fader's tag, so the two can be matched by it; the panel and the
        // label get no tag.
        Add(box, LKind::ValueBox, panel, 4, h - 25, w - 8, 20).Tag(tag).Flags(Small);
    }

    // A limit holder: "-" box "+" with a hidden up-down that keeps the value.
    void Limit(const QString& panel, const QString& parent, int x, int y, const QString& sub,
               const QString& box, const QString& add, const QString& ud, LKind buttonKind, int tag,
               int w = 88) {
        // The box takes what the two 22 wide buttons leave. With the default w of 88 it is 38 wide
        // and ends at 63, and "+" starts at 66; with w = 110 it is 60 wide and "+" starts at 88.
        Add(panel, LKind::Panel, parent, x, y, w, 24);
        Add(sub, buttonKind, panel, 0, 1, 22, 22).Text("-").Tag(tag);
        // The text has to agree with the starting position of the up-down below, which is 100 as
        // well. Three characters are enough for the top of its range.
        Add(box, LKind::ValueBox, panel, 25, 1, w - 50, 22)
            .Text("100")
            .Tag(tag)
            .Flags(Editable | Digits)
            .MaxLength(3);
        Add(add, buttonKind, panel, w - 22, 1, 22, 22).Text("+").Tag(tag);
        // Both buttons, the box and the up-down carry the same tag, so the tag says which limit is
        // meant but not which button was pressed.
        Add(ud, LKind::UpDown, panel, 0, 0, 0, 0).Range(0, 100).Pos(100).Tag(tag).Flags(Hidden);
    }

    // A deque, because push_back leaves references to its existing elements valid. With a vector,
    // a Row still held while another row is added could refer to freed memory after a
    // reallocation.
    std::deque<ControlSpec> rows;
};

void AddTopBar(Table& t) {
    t.Add("rzgFunction", LKind::BarPanel, {}, 0, 0, 1112, 32);
    t.Add("sHeadBase", LKind::Shape, "rzgFunction", 1, 1, 1110, 30);
    struct Page {
        const char* name;
        int tag;
        const char* sid;
    };
    // The order here is the order on the bar, not the order of the tags: the gain page comes first
    // but has tag 8, after the channel pages with 0 to 7.
    const Page pages[] = {{"rzbMenuGain", 8, "SID_PANEL_GAIN"},    {"rzbMenuInA", 0, ""},
                          {"rzbMenuInB", 1, "SID_PANEL_MICB"},     {"rzbMenuInC", 2, "SID_PANEL_MUSIC"},
                          {"rzbMenuOut1", 3, "SID_PANEL_MAIN"},    {"rzbMenuOut2", 4, "SID_PANEL_CENTER"},
                          {"rzbMenuOut3", 5, "SID_PANEL_SUBWOOF"}, {"rzbMenuOut4", 6, "SID_PANEL_AUX"},
                          {"rzbMenuOut5", 7, "SID_PANEL_EFFECT"}};
    // The buttons are 84 wide with gaps of 4, hence the step of 88: they start at 6, 94, 182 and
    // so on, the ninth at 710.
    int x = 6;
    for (const Page& p : pages) {
        Row r =
            t.Add(p.name, LKind::BmpButton, "rzgFunction", x, 4, 84, 24).Tag(p.tag).Sid(p.sid).Flags(Bold);
        if (p.tag == 8)
            r.Flags(Green);
        x += 88;
    }
    t.Add("lbWorkingStatus", LKind::Label, "rzgFunction", 760, 8, 260, 16).Flags(Right | Dim);
    // Left is reset by the layout; it sits at the right end of the bar.
    // Its caption names the connection state; the language pass sets it by that.
    t.Add("rzbMenuLink", LKind::BmpButton, "rzgFunction", 1027, 4, 80, 24);
}

void AddGraphPanels(Table& t) {
    // Mode buttons in the title row; each page that uses them raises them.
    t.Add("vrbMicAorB", LKind::PowerButton, "rzgMain", 462, 6, 100, 20).Sid("SID_VOL_MICAB").Flags(Small);
    // Of the two sets of mode buttons in this row one member each starts Active: this one, and
    // vrbHiModeAuto below.
    t.Add("vrbMicAandB", LKind::PowerButton, "rzgMain", 567, 6, 100, 20)
        .Sid("SID_VOL_MICA+B")
        .Flags(Small | Active);
    t.Add("vrbHiModeAuto", LKind::PowerButton, "rzgMain", 416, 6, 58, 20)
        .Tag(0)
        .Sid("SID_HI_MODE_AUTO")
        .Flags(Small | Active);
    // Gets no tag, while Auto, Voice and Dance have 0, 1 and 2, so its tag keeps the default of
    // ControlSpec and does not identify the manual mode.
    t.Add("vrbHiModeManual", LKind::PowerButton, "rzgMain", 476, 6, 58, 20)
        .Sid("SID_HI_MODE_MANUAL")
        .Flags(Small);
    t.Add("vrbHiModeVoice", LKind::PowerButton, "rzgMain", 536, 6, 58, 20)
        .Tag(1)
        .Sid("SID_HI_MODE_VOICE")
        .Flags(Small);
    t.Add("vrbHiModeDance", LKind::PowerButton, "rzgMain", 596, 6, 58, 20)
        .Tag(2)
        .Sid("SID_HI_MODE_DANCE")
        .Flags(Small);
    t.Add("vrbMicEqBypass", LKind::PowerButton, "rzgMain", 660, 6, 108, 20)
        .Sid("SID_OUT_MIC_EQ_BYPASS")
        .Flags(Small);

    // Volume page: three views side by side.
    t.Add("rzgFftGain", LKind::GroupPanel, "rzgMain", 0, 2, 1112, 260);
    t.Add("lbFftGainInC", LKind::Label, "rzgFftGain", 203, 5, 100, 18).Sid("SID_PANEL_MUSIC").Flags(Heading);
    // The two buttons over the middle graph have tags 0 and 1, and so do the echo and reverb
    // buttons over the right one. In both pairs tag 0 starts Active.
    t.Add("vrbFftGainMicA", LKind::PowerButton, "rzgFftGain", 500, 4, 54, 20)
        .Tag(0)
        .Sid("SID_VOL_MICA")
        .Flags(Small | Active);
    t.Add("lbFftGainInA", LKind::Label, "rzgFftGain", 557, 5, 42, 18).Sid("SID_PANEL_MIC").Flags(Heading);
    t.Add("vrbFftGainMicB", LKind::PowerButton, "rzgFftGain", 600, 4, 54, 20)
        .Tag(1)
        .Sid("SID_VOL_MICB")
        .Flags(Small);
    t.Add("vrbFftGainEcho", LKind::PowerButton, "rzgFftGain", 850, 4, 60, 20)
        .Tag(0)
        .Sid("SID_ECHO_CURVE")
        .Flags(Small | Active);
    // Moved by the layout; it carries no text.
    t.Add("lbFftGainOut5", LKind::Label, "rzgFftGain", 912, 5, 36, 18).Flags(Heading);
    t.Add("vrbFftGainReverb", LKind::PowerButton, "rzgFftGain", 950, 4, 60, 20)
        .Tag(1)
        .Sid("SID_RVB_CURVE")
        .Flags(Small);
    t.Add("fftGainInC", LKind::Graph, "rzgFftGain", 23, 26, 360, 231);
    t.Add("fftGainInA", LKind::Graph, "rzgFftGain", 377, 26, 360, 231);
    t.Add("fftGainOut5", LKind::Graph, "rzgFftGain", 732, 26, 360, 231);

    // Channel pages: graph, level bar and its scale.
    const char* const titles[] = {"",
                                  "SID_PANEL_MICB",
                                  "SID_PANEL_MUSIC",
                                  "SID_PANEL_MAIN",
                                  "SID_PANEL_CENTER",
                                  "SID_PANEL_SUBWOOF",
                                  "SID_PANEL_AUX"};
    // scaleTexts, scaleTops and ScalePrefixes are read with the same index k, so a new mark needs
    // an entry in all three and a higher loop limit. The tops spread 33 to 222 over eight steps of
    // 23 or 24 pixels.
    const char* const scaleTexts[] = {"Clip", "+12", "+5", "0", "-5", "-15", "-25", "-40", "-60"};
    const int scaleTops[] = {33, 56, 80, 103, 127, 151, 174, 198, 222};
    // Covers channels 0 to 6 only, because the effect channels 7 and 8 share one panel, built
    // after the loop. c picks the title and the suffix and is also the tag of the buttons and of
    // the graph.
    for (int c = 0; c < 7; ++c) {
        // The last character alone names the dB label at the end of the loop, for example LabelA
        // for the ending InA, so the suffixes have to differ in that character.
        const QString s = MeterSuffixes[c];
        const QString panel = "rzgFft" + s;
        t.Add(panel, LKind::GroupPanel, "rzgMain", 0, 2, 1112, 260).Flags(Hidden);
        t.Add("lbFftChannel" + s, LKind::Label, panel, 60, 5, 50, 18).Sid(titles[c]).Flags(Heading);
        t.Add("lbFftParam" + s, LKind::Label, panel, 112, 5, 300, 18)
            .Sid("SID_PARAM")
            .Flags(Dim | Small | Hidden);
        t.Add("vrbEqBypass" + s, LKind::PowerButton, panel, 772, 4, 72, 20)
            .Tag(c)
            .Sid("SID_BYPASS_EQ")
            .Flags(Push | Small);
        t.Add("vrbEqReset" + s, LKind::PowerButton, panel, 847, 4, 72, 20)
            .Tag(c)
            .Sid("SID_RESET_EQ")
            .Flags(Push | Small);
        t.Add("vrbEqShowAll" + s, LKind::PowerButton, panel, 923, 4, 110, 20)
            .Tag(c)
            .Sid("SID_SHOW_ALL_EQ")
            .Flags(Small);
        // TfmMain::OpenClick looks these graphs up as "fftDraw" plus ChannelSuffix(c), so
        // MeterSuffixes has to give the same endings or the graphs are not found for the redraw.
        t.Add("fftDraw" + s, LKind::Graph, panel, 10, 26, 1030, 231).Tag(c);
        // The parentheses around the choice of colour flag are needed: | binds tighter than ?:, so
        // without them the whole flag expression would become the condition and Small and Right
        // would be lost.
        for (int k = 0; k < 9; ++k)
            t.Add(ScalePrefixes[k] + s, LKind::Label, panel, 1046, scaleTops[k], 22, 12)
                .Text(scaleTexts[k])
                .Flags(Small | Right | (k == 0 ? ValueText : Dim));
        t.Add("pbLevelBackup" + s, LKind::LevelBar, panel, 1070, 36, 14, 210);
        // The meter's dB caption: hidden, set by every level reply all the same.
        t.Add("Label" + s.right(1), LKind::Label, panel, 1040, 248, 40, 10).Flags(Small | Hidden);
    }

    // Effect page: echo EQ and reverb EQ graphs side by side.
    t.Add("rzgFftOut5", LKind::GroupPanel, "rzgMain", 0, 2, 1112, 260).Flags(Hidden);
    // Both effect channels live in the panel named for Out5; the controls ending in Out6 have it
    // as parent too. Tags 7 and 8 are the channel numbers, and ChannelSuffix turns them into Out5
    // and Out6. Unlike the channel panels this one has no bypass button, level bar or scale.
    t.Add("lbFftChannelOut5", LKind::Label, "rzgFftOut5", 60, 5, 50, 18).Sid("SID_ECHO").Flags(Heading);
    t.Add("lbFftParamOut5", LKind::Label, "rzgFftOut5", 112, 5, 250, 18)
        .Sid("SID_EFFECT_PARAM")
        .Flags(Dim | Small | Hidden);
    t.Add("vrbEqResetOut5", LKind::PowerButton, "rzgFftOut5", 368, 4, 62, 20)
        .Tag(7)
        .Sid("SID_RESET_EQ")
        .Flags(Push | Small);
    t.Add("vrbEqShowAllOut5", LKind::PowerButton, "rzgFftOut5", 432, 4, 110, 20)
        .Tag(7)
        .Sid("SID_SHOW_ALL_EQ")
        .Flags(Small);
    t.Add("fftDrawOut5", LKind::Graph, "rzgFftOut5", 10, 26, 540, 231).Tag(7);
    t.Add("lbFftChannelOut6", LKind::Label, "rzgFftOut5", 598, 5, 50, 18).Sid("SID_RVB").Flags(Heading);
    t.Add("lbFftParamOut6", LKind::Label, "rzgFftOut5", 650, 5, 250, 18)
        .Sid("SID_EFFECT_PARAM")
        .Flags(Dim | Small | Hidden);
    t.Add("vrbEqResetOut6", LKind::PowerButton, "rzgFftOut5", 906, 4, 62, 20)
        .Tag(8)
        .Sid("SID_RESET_EQ")
        .Flags(Push | Small);
    t.Add("vrbEqShowAllOut6", LKind::PowerButton, "rzgFftOut5", 970, 4, 110, 20)
        .Tag(8)
        .Sid("SID_SHOW_ALL_EQ")
        .Flags(Small);
    t.Add("fftDrawOut6", LKind::Graph, "rzgFftOut5", 552, 26, 540, 231).Tag(8);
}

// The parameter panel of a band table with three sliders and their values.
void AddEqParams(Table& t, const QString& parent, int x, int y, const QString& s, int ch,
                 const QString& paramSid, const QString& freqSid, const QString& bwSid,
                 const QString& gainSid, bool valueLabels, const QString& nameInfix) {
    // Names are made of a stem and the channel ending, such as isEqFreqInA. With valueLabels on,
    // lbEqFreqOut3 is the label that shows the value, so nameInfix has to turn the caption into
    // lbEqFreqNameOut3. With an empty infix both rows would have one name, and FindSpec would
    // return only the caption.
    const QString panel = "pnEqParam" + s;
    t.Add(panel, LKind::GroupPanel, parent, x, y, 236, 130);
    // An empty id leaves the heading out, as for Out3; the sliders below keep their places all the
    // same.
    if (!paramSid.isEmpty())
        t.Add("lbEqParam" + s, LKind::Label, panel, 8, 4, 220, 16).Sid(paramSid).Flags(Heading | Small);
    struct R {
        const char* stem;
        QString sid;
        int max;
    };
    // Channel 5, the Out3 page, has a shorter frequency slider, 0 to 118 instead of 0 to 300. The
    // ranges of the other two sliders do not depend on the channel.
    const R rs[] = {{"Freq", freqSid, ch == 5 ? 118 : 300}, {"Bw", bwSid, 100}, {"Gain", gainSid, 240}};
    // The rows start at 28, 61 and 94; the last slider ends at 94 + 22 = 116, inside the panel
    // height of 130.
    int yy = 28;
    for (const R& r : rs) {
        t.Add("lbEq" + QString(r.stem) + nameInfix + s, LKind::Label, panel, 8, yy + 1, 40, 20)
            .Sid(r.sid)
            .Flags(Small);
        t.Add("isEq" + QString(r.stem) + s, LKind::Slider, panel, 50, yy, 108, 22).Range(0, r.max).Tag(ch);
        const bool isFreq = QString(r.stem) == "Freq";
        // Without value labels each slider gets a box for its value. With them every slider gets a
        // label, and the one for the frequency has the same rectangle as the box and is added
        // after it, so that it lies in front.
        if (!valueLabels) {
            t.Add("cvdEq" + QString(r.stem) + s, LKind::ValueBox, panel, 162, yy + 1, 66, 20)
                .Tag(ch)
                .Flags(Small);
        } else {
            // The frequency box takes the keys; the labels show the values.
            if (isFreq)
                t.Add("cvdEqFreq" + s, LKind::ValueBox, panel, 162, yy + 1, 66, 20).Tag(ch).Flags(Small);
            t.Add("lbEq" + QString(r.stem) + s, LKind::Label, panel, 162, yy + 1, 66, 20)
                .Flags(Small | Center | ValueText);
        }
        yy += 33;
    }
}

// Builds one cut filter panel: title, frequency slider with box, slope list and, if named, a
// bypass button. The caller passes full names because they follow no single pattern, as
// lbLowCutFreqInA and lbLowCutInC show. With w = 236 the slider runs from x 8 to 154 and the box
// from 160 to 228.
void AddCut(Table& t, const QString& panel, const QString& parent, int x, int y, int w,
            const QString& titleName, const QString& titleSid, const QString& slopeLabel,
            const QString& slopeSid, const QString& slider, const QString& box, const QString& combo,
            const QString& bypass, const QString& bypassSid, int ch, int max, int page) {
    t.Add(panel, LKind::GroupPanel, parent, x, y, w, 94);
    t.Add(titleName, LKind::Label, panel, 8, 4, w - 16, 16).Sid(titleSid).Flags(Heading | Small);
    t.Add(slider, LKind::Slider, panel, 8, 26, w - 90, 22).Range(0, max, page).Tag(ch);
    t.Add(box, LKind::ValueBox, panel, w - 76, 27, 68, 20).Tag(ch).Flags(Small);
    t.Add(slopeLabel, LKind::Label, panel, 8, 62, 40, 20).Sid(slopeSid).Flags(Small);
    t.Add(combo, LKind::ComboBox, panel, 50, 60, 84, 22).Tag(ch).Items(SlopeItems).Pos(1);
    // An empty name leaves the button out, as for the high cut of Out3. That also keeps group 100
    // + ch to one button, although channel 5 has two cut panels.
    if (!bypass.isEmpty())
        t.Add(bypass, LKind::BmpButton, panel, w - 84, 59, 76, 24)
            .Tag(ch)
            .Group(100 + ch)
            .Flags(AllowAllUp | Small)
            .Sid(bypassSid);
}

// Called with 0 and 1; anything but 0 would get the InB names. The volume and limit controls end
// in Backup1 or Backup2 instead, since plain names such as isMicVol and udMicLimit belong to the
// volume page.
void AddMicPage(Table& t, int ch) {
    const QString s = ch == 0 ? "InA" : "InB";
    const QString b = ch == 0 ? "Backup1" : "Backup2";
    const QString page = "rzgParam" + s;
    t.Add(page, LKind::GroupPanel, "rzgMain", 20, 268, 1072, 286).Flags(Hidden);
    t.Add("pnPeq" + s, LKind::GroupPanel, page, 6, 6, 566, 274);
    t.Add("lbEq" + s, LKind::Label, "pnPeq" + s, 8, 4, 556, 16)
        .Sid("SID_MIC_PEQ")
        .Flags(Small | Dim | BandTitles);
    t.Add("scbPeq" + s, LKind::ScrollBox, "pnPeq" + s, 6, 26, 554, 240).Tag(ch);
    // The table is 530 high in a scroll box of 240, so not all of its 20 rows are in view at once.
    // Height and row count together also set the spacing of the band buttons: (530 - 31) / 20
    // gives 24.
    t.Add("peqPeq" + s, LKind::BandTable, "scbPeq" + s, 0, 0, 538, 530).Tag(ch).Rows(20);
    AddEqParams(t, page, 578, 6, s, ch, "SID_MIC_PARAM", "SID_MIC_PEQFREQ", "SID_MIC_PEQBW",
                "SID_MIC_PEQGAIN", false, {});
    // The middle column is stacked with gaps of 6: the parameter panel ends at 6 + 130 = 136, this
    // one runs from 142 to 236 and the gate panel from 242 to 280, level with the bottom of the
    // band table panel. A new height in AddEqParams or AddCut has to be carried into these y
    // values.
    AddCut(t, "pnLowCut" + s, page, 578, 142, 236, "lbLowCutFreq" + s, "SID_MIC_HPF", "lbLowCutSlop" + s,
           "SID_MIC_HPSLOP", "isLowCutFreq" + s, "cvdLowCutFreq" + s, "rzcLowCutSlop" + s,
           "rzbLowCutBypass" + s, "SID_MIC_HPBYPASS", ch, 300, 15);
    const QString gx = "pnGate" + s;
    t.Add(gx, LKind::GroupPanel, page, 578, 242, 236, 38);
    t.Add("lbGate" + s, LKind::Label, gx, 8, 10, 60, 18).Sid("SID_MIC_GATE").Flags(Small);
    // This button and rzbInv get neither a text nor an id here. Their groups, 110 + ch and 120 +
    // ch, differ, so the two switches are independent of each other.
    t.Add("rzbGate" + s, LKind::BmpButton, gx, 70, 7, 60, 24)
        .Tag(ch)
        .Group(110 + ch)
        .Flags(AllowAllUp | Small);
    t.Add("rzbInv" + s, LKind::BmpButton, gx, 150, 7, 78, 24)
        .Tag(ch)
        .Group(120 + ch)
        .Flags(AllowAllUp | Small);

    const QString r = "pnMic" + s;
    t.Add(r, LKind::GroupPanel, page, 820, 6, 246, 274);
    t.Add("lbFbt" + s, LKind::Label, r, 8, 4, 230, 16).Sid("SID_MIC_FBQ").Flags(Heading | Small);
    // Levels 0 to 3 fill the first row and 4 to 6 the second. Level 5, for example, has col = 1,
    // which puts it at x = 8 + 58 = 66, y = 50.
    for (int lv = 0; lv < 7; ++lv) {
        const int col = lv < 4 ? lv : lv - 4;
        const int rowY = lv < 4 ? 24 : 50;
        // The band buttons of this channel use group ch + 1 as well, see AddBandButtons. The two
        // sets have different parents, and that is all that keeps them apart, so groups have to be
        // handled per parent.
        Row b2 = t.Add(QString("rzbFbtLevel%1").arg(lv) + s, LKind::BmpButton, r, 8 + col * 58, rowY, 54, 22)
                     .Tag(lv)
                     .Group(ch + 1)
                     .Sid(QString("SID_MIC_FBT%1").arg(lv))
                     .Flags(Small);
        if (lv == 0)
            b2.Flags(Down);
    }
    // Channel 0 gets an empty id here, as it does in titles[0] and for rzbMenuInA, so the table
    // itself supplies no caption for these three.
    t.Add("lbGain" + s, LKind::Label, r, 8, 86, 62, 18).Sid(ch == 0 ? "" : "SID_MICB_LEVEL").Flags(Small);
    t.Add("isGain" + s, LKind::Slider, r, 72, 84, 118, 22).Range(0, 100, 6).Tag(ch);
    t.Add("cvdGain" + s, LKind::ValueBox, r, 194, 85, 44, 20).Tag(ch).Flags(Small);
    t.Add("lbMicVol" + b, LKind::Label, r, 8, 116, 62, 18).Sid("SID_OUT5_GAIN").Flags(Small);
    // Slider and box get no tag, and the limit below has tag 0 on both microphone pages. The
    // names, not the tags, tell Backup1 from Backup2.
    t.Add("isMicVol" + b, LKind::Slider, r, 72, 114, 118, 22).Range(0, 100, 6);
    t.Add("cvdMicVol" + b, LKind::ValueBox, r, 194, 115, 44, 20).Flags(Small);
    t.Add("lbMicLimit" + b, LKind::Label, r, 8, 148, 62, 18).Sid("SID_MIC_LIMIT").Flags(Small);
    t.Limit("rzgMicLimit" + b, r, 72, 145, "rzbMicLimitSub" + b, "cvdMicLimit" + b, "rzbMicLimitAdd" + b,
            "udMicLimit" + b, LKind::BmpButton, 0, 110);
    t.Add("lbExciter" + s, LKind::Label, r, 8, 186, 62, 18).Sid("SID_MIC_EXCITER").Flags(Small);
    t.Add("rzsExciterSetup" + s, LKind::ShapeButton, r, 72, 183, 64, 24)
        .Tag(ch)
        .Sid("SID_MIC_EXCITER_SETUP")
        .Flags(Small);
}

void AddMusicPage(Table& t) {
    const QString s = "InC";
    const QString page = "rzgParamInC";
    t.Add(page, LKind::GroupPanel, "rzgMain", 20, 268, 1072, 286).Flags(Hidden);
    t.Add("pnPeqInC", LKind::GroupPanel, page, 6, 6, 566, 274);
    t.Add("lbEqInC", LKind::Label, "pnPeqInC", 8, 4, 556, 16)
        .Sid("SID_MUSIC_PEQ")
        .Flags(Small | Dim | BandTitles);
    t.Add("scbPeqInC", LKind::ScrollBox, "pnPeqInC", 6, 26, 554, 240).Tag(2);
    // Half the rows of the microphone tables and half the height, so the spacing stays close: (265
    // - 31) / 10 gives 23.
    t.Add("peqPeqInC", LKind::BandTable, "scbPeqInC", 0, 0, 538, 265).Tag(2).Rows(10);
    AddEqParams(t, page, 578, 6, s, 2, "SID_MUSIC_PARAM", "SID_MUSIC_PEQFREQ", "SID_MUSIC_PEQBW",
                "SID_MUSIC_PEQGAIN", false, {});
    AddCut(t, "pnLowCutInC", page, 578, 142, 236, "lbLowCutInC", "SID_MUSIC_HPF", "lbLowCutSlopInC",
           "SID_MUSIC_HPSLOP", "isLowCutFreqInC", "cvdLowCutFreqInC", "rzcLowCutSlopInC",
           "rzbLowCutBypassInC", "SID_MUSIC_HPBYPASS", 2, 300, 15);
    t.Add("pnGateInC", LKind::GroupPanel, page, 578, 242, 236, 38);
    t.Add("lbGateInC", LKind::Label, "pnGateInC", 8, 10, 60, 18).Sid("SID_MUSIC_GATE").Flags(Small);
    // Group 112 continues the 110 + ch numbering of the microphone pages for channel 2.
    t.Add("rzbGateInC", LKind::BmpButton, "pnGateInC", 70, 7, 60, 24)
        .Tag(2)
        .Group(112)
        .Flags(AllowAllUp | Small);
    t.Add("lbBBE", LKind::Label, "pnGateInC", 138, 10, 40, 18).Sid("SID_MUSIC_BBE").Flags(Small);
    t.Add("rzsBBESetup", LKind::ShapeButton, "pnGateInC", 176, 7, 52, 24)
        .Sid("SID_MUSIC_BBE_SETUP")
        .Flags(Small);

    const QString r = "pnMusicInC";
    t.Add(r, LKind::GroupPanel, page, 820, 6, 246, 274);
    t.Add("lbGainInC", LKind::Label, r, 8, 8, 62, 18).Sid("SID_MUSIC_LEVEL").Flags(Small);
    t.Add("isGainInC", LKind::Slider, r, 72, 6, 118, 22).Range(0, 100, 6).Tag(2);
    t.Add("cvdGainInC", LKind::ValueBox, r, 194, 7, 44, 20).Tag(2).Flags(Small);
    t.Add("lbLimitInC", LKind::Label, r, 8, 38, 62, 18).Sid("SID_MUSIC_LIMIT").Flags(Small);
    t.Limit("rzgLimitInC", r, 72, 35, "rzsLimitSubInC", "cvdLimitInC", "rzsLimitAddInC", "udLimitInC",
            LKind::ShapeButton, 2, 110);
    t.Add("lbKeyShiftInC", LKind::Label, r, 8, 68, 62, 18).Sid("SID_MUSIC_KEYSHIFT").Flags(Small);
    // Built like a limit holder, but here the buttons have different tags, 0 for "-" and 1 for
    // "+". The hidden up-down starts at 5, the middle of its range 0 to 10, which goes with the
    // starting text "Normal".
    t.Add("rzgKeyShiftInC", LKind::Panel, r, 72, 65, 110, 24);
    t.Add("rzsKeyShiftSubInC", LKind::ShapeButton, "rzgKeyShiftInC", 0, 1, 22, 22).Tag(0).Text("-");
    t.Add("cvdKeyShiftInC", LKind::ValueBox, "rzgKeyShiftInC", 25, 1, 60, 22).Text("Normal").Flags(Small);
    t.Add("rzsKeyShiftAddInC", LKind::ShapeButton, "rzgKeyShiftInC", 88, 1, 22, 22).Tag(1).Text("+");
    t.Add("udKeyShiftInC", LKind::UpDown, "rzgKeyShiftInC", 0, 0, 0, 0).Range(0, 10).Pos(5).Flags(Hidden);

    t.Add("lbInSelect", LKind::Label, r, 8, 102, 62, 18).Sid("SID_MUSIC_SEL").Flags(Small);
    // The tag is the number of the input in the button's name, not its place on the page. All five
    // buttons share group 10, and rzbIn0 starts pressed. The rzbBackupIn buttons on the volume
    // page repeat the tags in group 11 and start the same way; the two sets have to be kept in
    // step.
    t.Add("rzbIn1", LKind::BmpButton, r, 72, 99, 54, 22).Tag(1).Group(10).Text("VOD").Flags(Small);
    t.Add("rzbIn4", LKind::BmpButton, r, 130, 99, 54, 22).Tag(4).Group(10).Text("BGM").Flags(Small);
    t.Add("lbInSelectDigital", LKind::Label, r, 8, 128, 62, 18).Sid("SID_MUSIC_SEL_DIGITAL").Flags(Small);
    t.Add("rzbIn2", LKind::BmpButton, r, 72, 125, 54, 22).Tag(2).Group(10).Sid("SID_MUSIC_SEL5").Flags(Small);
    t.Add("rzbIn3", LKind::BmpButton, r, 130, 125, 54, 22)
        .Tag(3)
        .Group(10)
        .Sid("SID_MUSIC_SEL4")
        .Flags(Small);
    // Spans both button rows: it starts at 99 with the first and ends at 147, where the second
    // ends (125 + 22).
    t.Add("rzbIn0", LKind::BmpButton, r, 188, 99, 50, 48)
        .Tag(0)
        .Group(10)
        .Sid("SID_MUSIC_SEL0")
        .Flags(Small | Down);

    t.Add("lbDvdGain", LKind::Label, r, 8, 166, 62, 18).Text("VOD").Flags(Small);
    // Captioned VOD although the name says Dvd; tag 0 is this slider and tag 1 the BGM one. Both
    // start at the top of their range.
    t.Add("isDvdGain", LKind::Slider, r, 72, 164, 118, 22).Range(0, 100).Pos(100).Tag(0);
    t.Add("cvdDvdGain", LKind::ValueBox, r, 194, 165, 44, 20).Tag(0).Flags(Small);
    t.Add("lbBgmGain", LKind::Label, r, 8, 196, 62, 18).Text("BGM").Flags(Small);
    t.Add("isBgmGain", LKind::Slider, r, 72, 194, 118, 22).Range(0, 100).Pos(100).Tag(1);
    t.Add("cvdBgmGain", LKind::ValueBox, r, 194, 195, 44, 20).Tag(1).Flags(Small);
}

// d has to be 1 to 4, because rows, outSid and muteTag have four entries and are read at d - 1.
// The channel number is d + 2, so Out3 is channel 5. Out3 differs in its filters and table height,
// Out1 and Out4 in having separate left and right controls.
void AddOutputPage(Table& t, int d) {
    const int ch = d + 2;
    const QString s = QString("Out%1").arg(d);
    const QString page = "rzgParam" + s;
    const int rows[] = {9, 6, 5, 6};
    t.Add(page, LKind::GroupPanel, "rzgMain", 20, 268, 1072, 286).Flags(Hidden);
    const bool sub = d == 3;
    // The Out3 table is shorter to make room for its two cut panels: 6 + 172 = 178, and they start
    // at 184. On the other pages the panel goes down to 280.
    t.Add("pnPeq" + s, LKind::GroupPanel, page, 6, 6, 566, sub ? 172 : 274);
    // The titles sit in the table's own top band, right over the first row.
    t.Add("lbEq" + s, LKind::Label, "pnPeq" + s, 8, 9, 556, 16)
        .Sid("SID_OUT" + QString::number(d) + "_PEQ")
        .Flags(Small | Dim | BandTitles);
    // The row counts give band buttons 25 apart on Out1 (231 / 9) and Out3 (129 / 5), and 38 apart
    // on Out2 and Out4 (231 / 6).
    t.Add("peqPeq" + s, LKind::BandTable, "pnPeq" + s, 6, 6, 554, sub ? 160 : 262).Tag(ch).Rows(rows[d - 1]);
    const QString o = "SID_OUT" + QString::number(d);
    if (sub) {
        AddEqParams(t, page, 578, 6, s, ch, {}, "SID_OUT3_PEQFREQ", "SID_OUT3_PEQBW", "SID_OUT3_PEQGAIN",
                    true, "Name");
        // Only Out3 has cut filters among the outputs, and their sliders stop at 140 instead of
        // the 300 used for the inputs. The two panels stand side by side and end at 292 + 280 =
        // 572, in line with the table above them.
        AddCut(t, "pnLowCutOut3", page, 6, 184, 280, "lbLowCutOut3", "SID_OUT3_HPF", "lbLowCutSlopOut3",
               "SID_OUT3_HPSLOP", "isLowCutFreqOut3", "cvdLowCutFreqOut3", "rzcLowCutSlopOut3",
               "rzbLowCutBypassOut3", "SID_OUT3_LPBYPASS", ch, 140, 7);
        AddCut(t, "pnHighCutOut3", page, 292, 184, 280, "lbHighCutOut3", "SID_OUT3_LPF", "lbHighCutSlopOut3",
               "SID_OUT3_LPSLOP", "isHighCutFreqOut3", "cvdHighCutFreqOut3", "rzcHighCutSlopOut3", {}, {}, ch,
               140, 7);
    } else {
        AddEqParams(t, page, 578, 6, s, ch, o + "_PARAM", o + "_PEQFREQ", o + "_PEQBW", o + "_PEQGAIN", false,
                    {});
    }

    const QString bal = "pnBal" + s;
    t.Add(bal, LKind::GroupPanel, page, 578, 142, 236, 138);
    struct B {
        const char* stem;
        const char* sid;
        int pos;
    };
    // All four outputs use the OUT1 ids, so they share one set of captions. AddVolumePage has the
    // same list for its copies of these sliders; a changed start position has to go into both.
    const B bs[] = {{"Mic", "SID_OUT1_BAL_MIC", 100},
                    {"Music", "SID_OUT1_BAL_MUSIC", 100},
                    {"Echo", "SID_OUT1_BAL_ECHO", 50},
                    {"Rvb", "SID_OUT1_BAL_RVB", 50}};
    // The four rows start at 8, 40, 72 and 104, and the last slider ends at 126 in a panel of 138.
    int y = 8;
    for (const B& b : bs) {
        t.Add("lb" + QString(b.stem) + "Bal" + s, LKind::Label, bal, 8, y + 1, 52, 20)
            .Sid(b.sid)
            .Flags(Small);
        t.Add("is" + QString(b.stem) + "Bal" + s, LKind::Slider, bal, 62, y, 124, 22)
            .Range(0, 100, 10)
            .Pos(b.pos)
            .Tag(ch);
        t.Add("cvd" + QString(b.stem) + "Bal" + s, LKind::ValueBox, bal, 190, y + 1, 40, 20)
            .Tag(ch)
            .Flags(Small);
        y += 32;
    }

    const QString r = "pnOut" + s;
    t.Add(r, LKind::GroupPanel, page, 820, 6, 246, 274);
    const char* const outSid[] = {"SID_VOL_MAIN", "SID_VOL_CENTER", "SID_VOL_SUBWOOF", "SID_VOL_AUX"};
    t.Add("lbGain" + s, LKind::Label, r, 8, 4, 230, 16).Sid(outSid[d - 1]).Flags(Heading | Small);
    const int muteTag[] = {3, 4, 5, 6};
    // Out1 and Out4 have a left and a right side and get two mute buttons and two delays. Either
    // way the mute buttons end at x = 158 (8 + 150 or 84 + 74), which leaves room for the phase
    // button at 164.
    const bool pair = d == 1 || d == 4;
    // The main mute tag equals the channel number, 3 to 6. The right-hand buttons use 10 on Out1
    // and 12 on Out4, outside that range, so one tag is enough to tell the mutes apart.
    t.Add("rzbGainMute" + s, LKind::BmpButton, r, 8, 24, pair ? 74 : 150, 24)
        .Tag(muteTag[d - 1])
        .Group(130 + d)
        .Flags(AllowAllUp | Small)
        .Sid(o + "_MUTE");
    if (pair)
        t.Add("rzbGainMute" + s + "R", LKind::BmpButton, r, 84, 24, 74, 24)
            .Tag(d == 1 ? 10 : 12)
            .Group(140 + d)
            .Flags(AllowAllUp | Small)
            .Sid(o + "R_MUTE");
    t.Add("rzbPhase" + s, LKind::BmpButton, r, 164, 24, 74, 24)
        .Tag(ch)
        .Group(150 + d)
        .Flags(AllowAllUp | Small);

    if (pair) {
        // Delay tags number the delay lines, not the channels: Out1 left and right are 0 and 1,
        // Out4 left and right 2 and 3, Out2 is 4 and Out3 is 5. The slider and its two value boxes
        // share the number.
        const int lt = d == 1 ? 0 : 2;
        t.Add("lbLDelay" + s, LKind::Label, r, 8, 58, 62, 18).Sid(o + "_L_DELAY").Flags(Small);
        t.Add("isLDelay" + s, LKind::Slider, r, 72, 56, 166, 22).Range(0, 4800, 240).Tag(lt);
        t.Add("cvdLDelay" + s, LKind::ValueBox, r, 72, 80, 80, 20).Tag(lt).Flags(Small);
        t.Add("cvdLMeter" + s, LKind::ValueBox, r, 158, 80, 80, 20).Tag(lt).Flags(Small);
        t.Add("lbRDelay" + s, LKind::Label, r, 8, 108, 62, 18).Sid(o + "_R_DELAY").Flags(Small);
        t.Add("isRDelay" + s, LKind::Slider, r, 72, 106, 166, 22).Range(0, 4800, 240).Tag(lt + 1);
        t.Add("cvdRDelay" + s, LKind::ValueBox, r, 72, 130, 80, 20).Tag(lt + 1).Flags(Small);
        t.Add("cvdRMeter" + s, LKind::ValueBox, r, 158, 130, 80, 20).Tag(lt + 1).Flags(Small);
    } else {
        const int tag = d == 2 ? 4 : 5;
        t.Add("lbDelay" + s, LKind::Label, r, 8, 58, 62, 18).Sid(o + "_DELAY").Flags(Small);
        t.Add("isDelay" + s, LKind::Slider, r, 72, 56, 166, 22).Range(0, 4800, 240).Tag(tag);
        t.Add("cvdDelay" + s, LKind::ValueBox, r, 72, 80, 80, 20).Tag(tag).Flags(Small);
        t.Add("cvdMeter" + s, LKind::ValueBox, r, 158, 80, 80, 20).Tag(tag).Flags(Small);
    }
    if (sub) {
        t.Add("lbAgcOut3", LKind::Label, r, 8, 118, 62, 18).Sid("SID_OUT3_AGC").Flags(Small);
        // Editable like the limit boxes but not marked Digits, as the up-down beside it runs from
        // -120 to 0 and so below zero.
        t.Add("edOut3Agc", LKind::ValueBox, r, 72, 116, 80, 22).Tag(5).Flags(Editable | Small).MaxLength(5);
        t.Add("udOut3Agc", LKind::UpDown, r, 154, 116, 18, 22).Range(-120, 0).Tag(5);
    }
    t.Add("lbComp" + s, LKind::Label, r, 8, 166, 62, 18).Sid(o + "_COMP").Flags(Small);
    t.Add("isCompThreshold" + s, LKind::Slider, r, 72, 164, 100, 22).Range(-80, 40, 6).Tag(ch);
    t.Add("cvdCompThreshold" + s, LKind::ValueBox, r, 176, 165, 62, 20).Tag(ch).Flags(Small);
    t.Add("rzbComp" + s, LKind::BmpButton, r, 72, 194, 72, 24).Tag(ch).Sid(o + "_COMP_BN").Flags(Small);
    t.Add("ilrCompLed" + s, LKind::LedLamp, r, 152, 199, 30, 14).Tag(ch);
}

void AddEffectPage(Table& t) {
    const QString page = "rzgParamOut5";
    t.Add(page, LKind::GroupPanel, "rzgMain", 20, 268, 1072, 286).Flags(Hidden);
    // The reverb EQ first so that the echo EQ is in front at the start.
    for (int e = 6; e >= 5; --e) {
        const QString s = QString("Out%1").arg(e);
        const QString g = "rzgEq" + s;
        const int ch = e + 2;
        // Both EQ panels get the same rectangle, so the one in front covers the other. The echo
        // button of the pair below starts Down to match the panel that is in front at the start.
        t.Add(g, LKind::GroupPanel, page, 6, 30, 434, 250);
        t.Add("lbEq" + s, LKind::Label, g, 8, 9, 418, 16).Sid("SID_OUT5_PEQ").Flags(Small | Dim | BandTitles);
        // Five rows in a height of 166 put the band buttons (166 - 31) / 5 = 27 apart.
        t.Add("peqPeq" + s, LKind::BandTable, g, 6, 6, 422, 166).Tag(ch).Rows(5);
        struct P {
            const char* stem;
            const char* sid;
            int max, x, y;
        };
        // Freq and Gain stand one above the other on the left and Bw at the upper right. Each
        // slider starts 38 and each value 142 to the right of x, so the Bw value ends at 220 + 142
        // + 64 = 426 in a panel of 434.
        const P ps[] = {{"Freq", "SID_OUT5_PEQFREQ", 300, 8, 182},
                        {"Bw", "SID_OUT5_PEQBW", 100, 220, 182},
                        {"Gain", "SID_OUT5_PEQGAIN", 240, 8, 214}};
        for (const P& p : ps) {
            // The caption has Name in the middle because lbEqFreqOut5 is the value label, the same
            // scheme as in AddEqParams with valueLabels on.
            t.Add("lbEq" + QString(p.stem) + "Name" + s, LKind::Label, g, p.x, p.y + 1, 36, 20)
                .Sid(p.sid)
                .Flags(Small);
            t.Add("isEq" + QString(p.stem) + s, LKind::Slider, g, p.x + 38, p.y, 100, 22)
                .Range(0, p.max)
                .Tag(ch);
            if (QString(p.stem) == "Freq")
                t.Add("cvdEqFreq" + s, LKind::ValueBox, g, p.x + 142, p.y + 1, 64, 20).Tag(ch).Flags(Small);
            t.Add("lbEq" + QString(p.stem) + s, LKind::Label, g, p.x + 142, p.y + 1, 64, 20)
                .Flags(Small | Center | ValueText);
        }
    }
    t.Add("rzbEqSelEcho", LKind::BmpButton, page, 8, 5, 96, 22)
        .Tag(0)
        .Group(20)
        .Sid("SID_ECHO_EQ")
        .Flags(AllowAllUp | Down | Small);
    t.Add("rzbEqSelRvb", LKind::BmpButton, page, 108, 5, 96, 22)
        .Tag(1)
        .Group(20)
        .Sid("SID_RVB_EQ")
        .Flags(AllowAllUp | Small);

    t.Add("pnGainOut5", LKind::GroupPanel, page, 446, 6, 92, 274);
    t.Add("lbGainOut5", LKind::Label, "pnGainOut5", 2, 3, 88, 16)
        .Sid("SID_OUT5_GAIN")
        .Flags(Center | Small | Heading);
    // isGainOut5, isGainBackupOut5 and isGainExtraOut5 all start at 70, but the tag is 2 here and
    // 0 on the other two, so a handler cannot treat the three alike by tag.
    t.Add("isGainOut5", LKind::Slider, "pnGainOut5", 31, 21, 30, 168)
        .Range(0, 100, 5)
        .Pos(70)
        .Tag(2)
        .Flags(Vertical);
    t.Add("cvdGainOut5", LKind::ValueBox, "pnGainOut5", 10, 192, 72, 20).Tag(2).Flags(Small);
    t.Add("lbLimitOut5", LKind::Label, "pnGainOut5", 2, 222, 88, 16)
        .Sid("SID_OUT5_LIMIT")
        .Flags(Center | Small);
    // The default width fits exactly: 2 + 88 leaves a margin of 2 in the 92 wide panel.
    t.Limit("rzgLimitOut5", "pnGainOut5", 2, 242, "rzsLimitSubOut5", "cvdLimitOut5", "rzsLimitAddOut5",
            "udLimitOut5", LKind::ShapeButton, 7);

    // Echo: the four delay and repeat columns move with mono and stereo.
    t.Strip("rzgEchoRepeat", page, 545, 6, 72, 134, "lbEchoRepeat", "", "isEchoRepeat", "cvdEchoRepeat", 0, 0,
            100, 1, 0);
    // Tags are not unique among the echo strips: repeat and delay both have 0, and the second
    // delay, the pre-delay and the doubling strip all have 1. A tag means something only together
    // with the control that carries it.
    t.Strip("rzgEchoDelay", page, 620, 6, 72, 134, "lbEchoDelay", "", "isEchoDelay", "cvdEchoDelay", 0, 0,
            400, 1, 0);
    t.Strip("rzgEchoRepeat2", page, 696, 6, 72, 134, "lbEchoRepeat2", "SID_OUT5_REPEAT2", "isEchoRepeat2",
            "cvdEchoRepeat2", 3, 0, 100, 1, 0);
    t.Strip("rzgEchoDelay2", page, 771, 6, 72, 134, "lbEchoDelay2", "SID_OUT5_DELAY2", "isEchoDelay2",
            "cvdEchoDelay2", 1, 0, 400, 1, 0);
    t.Strip("pnEchoGain", page, 545, 146, 72, 134, "lbEchoGain", "SID_OUT5_ECHO", "isEchoGain", "cvdEchoGain",
            2, 0, 100, 1, 0);
    t.Strip("pnEchoPreDelay", page, 620, 146, 72, 134, "lbEchoPreDelay", "SID_OUT5_PREDELAY",
            "isEchoPreDelay", "cvdEchoPreDelay", 1, 0, 250, 1, 0);
    t.Strip("pnEchoDouble", page, 696, 146, 72, 134, "lbEchoDouble", "SID_OUT5_DOUBLE", "isEchoDouble",
            "cvdEchoDouble", 1, 0, 100, 1, 0);
    // As large as a strip, but it holds two separate choices: group 21 for the echo type and group
    // 22 for mono or stereo. Type 1 and stereo start pressed.
    t.Add("pnEchoMode", LKind::GroupPanel, page, 771, 146, 72, 134);
    t.Add("lbEchoStyle", LKind::Label, "pnEchoMode", 2, 3, 68, 16)
        .Sid("SID_OUT5_ECHO_MODE")
        .Flags(Center | Small | Heading);
    t.Add("rzbEchoType1", LKind::BmpButton, "pnEchoMode", 6, 22, 60, 22)
        .Tag(0)
        .Group(21)
        .Sid("SID_OUT5_ECHO_TYPE1")
        .Flags(Small | Down);
    t.Add("rzbEchoType2", LKind::BmpButton, "pnEchoMode", 6, 47, 60, 22)
        .Tag(1)
        .Group(21)
        .Sid("SID_OUT5_ECHO_TYPE2")
        .Flags(Small);
    t.Add("rzbEchoMono", LKind::BmpButton, "pnEchoMode", 6, 80, 60, 22)
        .Tag(0)
        .Group(22)
        .Sid("SID_OUT5_ECHO_MONO")
        .Flags(Small);
    t.Add("rzbEchoStereo", LKind::BmpButton, "pnEchoMode", 6, 105, 60, 22)
        .Tag(1)
        .Group(22)
        .Sid("SID_OUT5_ECHO_STEREO")
        .Flags(Small | Down);

    // Reverb: two rows of three columns.
    t.Strip("pnRvbGain", page, 852, 6, 70, 134, "lbRvbGain", "SID_OUT5_RVB", "isRvbGain", "cvdRvbGain", 5, 0,
            100, 1, 0);
    // Of the reverb strips only the gain runs to 100. The others stop at 199, 250, 70, 50 and 30,
    // so their positions must not be read as percentages.
    t.Strip("pnRvbTime", page, 924, 6, 70, 134, "lbRvbTime", "SID_OUT5_TIME", "isRvbTime", "cvdRvbTime", 1, 0,
            199, 1, 0);
    t.Strip("pnRvbPreDelay", page, 996, 6, 70, 134, "lbRvbPreDelay", "SID_OUT5_PREDLY", "isRvbPreDelay",
            "cvdRvbPreDelay", 0, 0, 250, 1, 0);
    t.Strip("pnRvbExciter", page, 852, 146, 70, 134, "lbRvbExciter", "SID_OUT5_EXCITER", "isRvbExciter",
            "cvdRvbExciter", 0, 0, 70, 1, 0);
    t.Strip("pnRvbStereo", page, 924, 146, 70, 134, "lbRvbStereo", "SID_OUT5_STEREO", "isRvbStereo",
            "cvdRvbStereo", 2, 0, 50, 1, 0);
    t.Strip("pnRvbReflect", page, 996, 146, 70, 134, "lbRvbReflect", "SID_OUT5_REFLECT", "isRvbReflect",
            "cvdRvbReflect", 1, 0, 30, 1, 0);
}

// Holds second copies of controls that also stand on the channel pages. "Backup" in the name keeps
// the names unique: isGainInC is on the music page and isGainBackupInC here. Both run from 0 to
// 100, so a position can be carried over unchanged; a new range has to go into both.
void AddVolumePage(Table& t) {
    const QString page = "rzgParamGain";
    // The only parameter page without Hidden, as rzgFftGain is the only graph panel without it, so
    // the window starts with the volume page.
    t.Add(page, LKind::GroupPanel, "rzgMain", 20, 268, 1072, 286);
    t.Strip("pnMicVol", page, 6, 6, 96, 218, "lbMicVol", "SID_VOL_MIC_ALL", "isMicVol", "cvdMicVol", 0, 0,
            100, 6, 0);
    t.Add("pnMicLimit", LKind::GroupPanel, page, 6, 228, 96, 52);
    t.Add("lbMicLimit", LKind::Label, "pnMicLimit", 2, 3, 92, 16).Sid("SID_MIC_LIMIT").Flags(Center | Small);
    t.Limit("rzgMicLimit", "pnMicLimit", 4, 22, "rzbMicLimitSub", "cvdMicLimit", "rzbMicLimitAdd",
            "udMicLimit", LKind::BmpButton, 0);

    t.Add("pnGainBackupInC", LKind::GroupPanel, page, 106, 6, 160, 274);
    t.Add("lbGainBackupInC", LKind::Label, "pnGainBackupInC", 2, 3, 156, 16)
        .Sid("SID_VOL_MUSIC")
        .Flags(Center | Small | Heading);
    t.Add("isGainBackupInC", LKind::Slider, "pnGainBackupInC", 12, 21, 30, 170)
        .Range(0, 100, 6)
        .Tag(2)
        .Flags(Vertical);
    t.Add("cvdGainBackupInC", LKind::ValueBox, "pnGainBackupInC", 4, 193, 46, 20).Tag(2).Flags(Small);
    t.Add("lbBackupInSelect", LKind::Label, "pnGainBackupInC", 58, 22, 96, 16)
        .Sid("SID_MUSIC_SEL")
        .Flags(Small | Dim);
    t.Add("rzbBackupIn1", LKind::BmpButton, "pnGainBackupInC", 58, 39, 96, 21)
        .Tag(1)
        .Group(11)
        .Text("VOD")
        .Flags(Small);
    t.Add("rzbBackupIn4", LKind::BmpButton, "pnGainBackupInC", 58, 62, 96, 21)
        .Tag(4)
        .Group(11)
        .Text("BGM")
        .Flags(Small);
    t.Add("lbBackupInSelectDigital", LKind::Label, "pnGainBackupInC", 58, 88, 96, 16)
        .Sid("SID_MUSIC_SEL_DIGITAL")
        .Flags(Small | Dim);
    t.Add("rzbBackupIn2", LKind::BmpButton, "pnGainBackupInC", 58, 105, 96, 21)
        .Tag(2)
        .Group(11)
        .Sid("SID_MUSIC_SEL5")
        .Flags(Small);
    t.Add("rzbBackupIn3", LKind::BmpButton, "pnGainBackupInC", 58, 128, 96, 21)
        .Tag(3)
        .Group(11)
        .Sid("SID_MUSIC_SEL4")
        .Flags(Small);
    t.Add("rzbBackupIn0", LKind::BmpButton, "pnGainBackupInC", 58, 158, 96, 24)
        .Tag(0)
        .Group(11)
        .Sid("SID_MUSIC_SEL0")
        .Flags(Small | Down);
    t.Add("lbLimitBackupInC", LKind::Label, "pnGainBackupInC", 2, 224, 156, 16)
        .Sid("SID_MUSIC_LIMIT")
        .Flags(Center | Small);
    t.Limit("rzgLimitBackupInC", "pnGainBackupInC", 24, 244, "rzsLimitSubBackupInC", "cvdLimitBackupInC",
            "rzsLimitAddBackupInC", "udLimitBackupInC", LKind::ShapeButton, 2, 110);

    t.Strip("pnGainBackupOut5", page, 270, 6, 88, 218, "lbGainBackupOut5", "SID_VOL_EFFECT",
            "isGainBackupOut5", "cvdGainBackupOut5", 0, 0, 100, 5, 70);
    t.Add("pnLimitBackupOut5", LKind::GroupPanel, page, 270, 228, 88, 52);
    t.Add("lbLimitBackupOut5", LKind::Label, "pnLimitBackupOut5", 2, 3, 84, 16)
        .Sid("SID_OUT5_LIMIT")
        .Flags(Center | Small);
    // Narrower than the default so that it fits the 88 wide panel; the box shrinks to 84 - 50 =
    // 34.
    t.Limit("rzgLimitBackupOut5", "pnLimitBackupOut5", 2, 22, "rzsLimitSubBackupOut5", "cvdLimitBackupOut5",
            "rzsLimitAddBackupOut5", "udLimitBackupOut5", LKind::ShapeButton, 7, 84);

    const char* const outSid[] = {"SID_VOL_MAIN", "SID_VOL_CENTER", "SID_VOL_SUBWOOF", "SID_VOL_AUX"};
    for (int d = 1; d <= 4; ++d) {
        const QString s = QString("Out%1").arg(d);
        const QString p = "pnBackup" + s;
        // The panels are 173 wide with gaps of 4, so they start at 362, 539, 716 and 893. The last
        // one ends at 1066, inside the page width of 1072.
        const int x = 362 + (d - 1) * 177;
        t.Add(p, LKind::GroupPanel, page, x, 6, 173, 274);
        t.Add("lbGainBackup" + s, LKind::Label, p, 2, 3, 169, 16)
            .Sid(outSid[d - 1])
            .Flags(Center | Small | Heading);
        struct B {
            const char* stem;
            const char* sid;
            int pos;
        };
        const B bs[] = {{"Mic", "SID_OUT1_BAL_MIC", 100},
                        {"Music", "SID_OUT1_BAL_MUSIC", 100},
                        {"Echo", "SID_OUT1_BAL_ECHO", 50},
                        {"Rvb", "SID_OUT1_BAL_RVB", 50}};
        // The columns start at 4, 40, 76 and 112. The last fader ends at 144, just left of the
        // level bar at 151.
        int bx = 4;
        for (const B& b : bs) {
            t.Add("lb" + QString(b.stem) + "BalBackup" + s, LKind::Label, p, bx - 2, 22, 38, 14)
                .Sid(b.sid)
                .Flags(Center | Small | Dim);
            t.Add("is" + QString(b.stem) + "BalBackup" + s, LKind::Slider, p, bx + 2, 38, 30, 158)
                .Range(0, 100, 10)
                .Pos(b.pos)
                .Tag(d + 2)
                .Flags(Vertical);
            t.Add("cvd" + QString(b.stem) + "BalBackup" + s, LKind::ValueBox, p, bx, 198, 34, 20)
                .Tag(d + 2)
                .Flags(Small);
            bx += 36;
        }
        t.Add("pbLevel" + s, LKind::LevelBar, p, 151, 40, 14, 176);
        const bool pair = d == 1 || d == 4;
        // The same mute tags as in AddOutputPage, so a button here and its twin on the output page
        // carry one number. Only the groups differ, 160 + d and 170 + d instead of 130 + d and 140
        // + d.
        const int muteTag[] = {3, 4, 5, 6};
        const QString o = "SID_OUT" + QString::number(d);
        t.Add("rzbGainMuteBackup" + s, LKind::BmpButton, p, 4, 242, pair ? 80 : 165, 26)
            .Tag(muteTag[d - 1])
            .Group(160 + d)
            .Flags(AllowAllUp | Small)
            .Sid(o + "_MUTE");
        if (pair)
            t.Add("rzbGainMuteBackup" + s + "R", LKind::BmpButton, p, 88, 242, 81, 26)
                .Tag(d == 1 ? 10 : 12)
                .Group(170 + d)
                .Flags(AllowAllUp | Small)
                .Sid(o + "R_MUTE");
    }
}

void AddPresetBar(Table& t) {
    const QString bar = "rzgPreset";
    // A child of rzgMain and not of a page, so it stays in view when the page changes. It starts
    // at 558, below the pages, which end at 268 + 286 = 554.
    t.Add(bar, LKind::BarPanel, "rzgMain", 10, 558, 1092, 66);
    t.Add("lPstNum", LKind::Label, bar, 12, 7, 76, 16).Sid("SID_PST_NUM").Flags(Small | Dim);
    t.Add("lbPstNum", LKind::Label, bar, 12, 26, 76, 30).Text("F01").Flags(Big | ValueText);
    t.Add("lPstName", LKind::Label, bar, 92, 7, 130, 16).Sid("SID_PST_NAME").Flags(Small | Dim);
    t.Add("lbPstName", LKind::Label, bar, 92, 26, 130, 30).Flags(Big | ValueText);
    t.Add("bStore", LKind::BmpButton, bar, 228, 18, 94, 32).Sid("SID_BT_STORE");
    t.Add("bRecall", LKind::BmpButton, bar, 328, 18, 94, 32).Sid("SID_BT_RECALL");
    struct E {
        const char* label;
        const char* sid;
        const char* slider;
        const char* num;
        int tag, pos, page;
    };
    // The numbers are tag, start position and page, in this order, unlike Range, where the page
    // follows the limits. The three columns start at 440, 618 and 796, and the last number ends at
    // 962, before the mute button at 976.
    const E es[] = {{"lbMicVolExtra", "SID_VOL_MIC_ALL", "isMicVolExtra", "lbMicVolExtraNum", 0, 0, 6},
                    {"lbGainExtraInC", "SID_VOL_MUSIC", "isGainExtraInC", "lbGainExtraNumInC", 2, 0, 6},
                    {"lbGainExtraOut5", "SID_VOL_EFFECT", "isGainExtraOut5", "lbGainExtraNumOut5", 0, 70, 6}};
    int x = 440;
    for (const E& e : es) {
        t.Add(e.label, LKind::Label, bar, x, 7, 120, 16).Sid(e.sid).Flags(Small | Dim);
        t.Add(e.slider, LKind::Slider, bar, x, 30, 128, 22).Range(0, 100, e.page).Pos(e.pos).Tag(e.tag);
        t.Add(e.num, LKind::Label, bar, x + 132, 31, 34, 20).Text("0").Flags(ValueText | Bold);
        x += 178;
    }
    t.Add("lbAllMute", LKind::Label, bar, 976, 5, 108, 16).Sid("SID_MIC_MUSIC").Flags(Small | Dim | Center);
    // Tag 13 lies outside the tags of the single output mutes, which are 3 to 6, 10 and 12.
    t.Add("rzbAllMute", LKind::BmpButton, bar, 976, 24, 108, 32)
        .Group(180)
        .Tag(13)
        .Flags(AllowAllUp | Bold)
        .Sid("SID_BT_ALL_MUTE");
}

// Rows follow the order of the menus, and each menu comes before its items. The separators have
// names like any other row and belong to the menu given as parent.
void AddMenu(Table& t) {
    const QString m = "MainMenu";
    t.Menu("File", m, "SID_FILE");
    t.Menu("Open", "File", "SID_OPEN");
    t.Menu("Save", "File", "SID_SAVE");
    t.Add("N1", LKind::Separator, "File", 0, 0, 0, 0);
    t.Menu("Upload", "File", "SID_UPLOAD");
    t.Menu("Download", "File", "SID_DOWNLOAD");
    t.Add("N2", LKind::Separator, "File", 0, 0, 0, 0);
    t.Menu("FactoryDefault", "File", "SID_RETRUN_FACTORY").Flags(Hidden);
    t.Add("N3", LKind::Separator, "File", 0, 0, 0, 0);
    t.Menu("Exit", "File", "SID_EXIT");
    t.Menu("Link", m, "SID_CONNECT");
    t.Menu("Connect", "Link", "");
    t.Add("N6", LKind::Separator, "Link", 0, 0, 0, 0).Flags(Hidden);
    t.Menu("ConnectHelp", "Link", "SID_CONNECT_HELP").Flags(Hidden);
    t.Menu("NetworkSetup", m, "SID_SET_NETWORK");
    t.Menu("LinkIpAddrSetting", "NetworkSetup", "SID_LINK_IP");
    t.Menu("UnitIpAddrChange", "NetworkSetup", "SID_CHANGE_IP").Flags(Hidden);
    t.Menu("Action", m, "SID_LOCK");
    t.Menu("LockSetup", "Action", "SID_LOCK_SETUP");
    t.Menu("WorkingStatus", m, "SID_WORK_STATUS");
    // The tags number the choices of a submenu from 0, and one starts Checked: Memorize here and
    // ChineseSimplified under LanguageSel. ChineseTraditional keeps tag 1 although it is hidden,
    // so English stays at 2.
    t.Menu("Memorize", "WorkingStatus", "SID_MEMORIZE").Tag(0).Flags(Checked);
    t.Menu("Forget", "WorkingStatus", "SID_FORGET").Tag(1);
    t.Menu("U01", "WorkingStatus", "SID_U01").Tag(2);
    t.Add("N5", LKind::Separator, "WorkingStatus", 0, 0, 0, 0);
    t.Menu("WorkingStatusHelp", "WorkingStatus", "SID_WORK_STATUS_HELP");
    t.Menu("Template", m, "SID_TEMPLATE");
    // Names and ids count from 1 but tags from 0: Effect3 has tag 2.
    for (int i = 0; i < 6; ++i)
        t.Menu(QString("Effect%1").arg(i + 1), "Template", QString("SID_MIC_EFF_EFFECT%1").arg(i + 1)).Tag(i);
    t.Menu("LanguageSel", m, "SID_LANGUAGE");
    t.Menu("ChineseSimplified", "LanguageSel", "SID_CHINESE_SIMPLIFIED").Tag(0).Flags(Checked);
    t.Menu("ChineseTraditional", "LanguageSel", "SID_CHINESE_TRODITIONAL").Tag(1).Flags(Hidden);
    t.Menu("English", "LanguageSel", "SID_ENGLISH").Tag(2);
    t.Menu("Help", m, "SID_HELP");
    t.Menu("InfraredCode", "Help", "SID_INFRARED_CODE");
    t.Menu("Rs232Code", "Help", "SID_RS232_CODE");
    t.Add("N9", LKind::Separator, "Help", 0, 0, 0, 0);
    t.Menu("Block", "Help", "SID_BLOCK").Flags(Hidden);
    t.Add("N4", LKind::Separator, "Help", 0, 0, 0, 0).Flags(Hidden);
    // The hidden items from here to EchoEbEq1 have no text id; their text is fixed and given
    // directly.
    t.Menu("MemoShow", "Help", "", "Memo Show").Flags(Hidden);
    t.Menu("HidData", "Help", "", "HidData").Flags(Hidden);
    t.Menu("Rvb", "Help", "", "Rvb").Flags(Hidden);
    t.Menu("Allpass1", "Help", "", "Allpass").Flags(Hidden);
    t.Menu("Tone", "Help", "", "Tone").Flags(Hidden);
    t.Menu("EchoEbEq1", "Help", "", "Echo Fb Eq").Flags(Hidden);
    t.Menu("About", m, "SID_ABOUT");
}

// Intervals are in milliseconds. Only tmCheckLink is marked Enabled; the other rows give just the
// interval.
void AddTimers(Table& t) {
    t.Timer("tmStartConnect", 2000);
    t.Timer("tmCheckLink", 1000).Flags(Enabled);
    t.Timer("tmComScan", 1);
    t.Timer("tmDisconnect", 300);
    t.Timer("tmLinkBroken", 300);
    t.Timer("tmPolling", 1);
    t.Timer("tmInLevelDet", 300);
    t.Timer("tmUpload", 300);
    t.Timer("tmPts", 100);
    t.Timer("tmProcessShow", 100);
    t.Timer("tmLimitUp", 200);
    t.Timer("tmLimitDown", 200);
    t.Timer("tmEqCurve", 1);
    t.Timer("tmMouseEqCurve", 1);
    t.Timer("tmHpLpCurve", 1);
}

// The band buttons of the nine band tables, one over each row's number:
// Tag = band index, one group per channel (GroupIndex = channel + 1).
void AddBandButtons(Table& t) {
    // The tables are copied out first because the loop below appends to t.rows, and push_back on a
    // deque invalidates iterators: adding buttons while walking the rows would be undefined
    // behaviour.
    std::vector<ControlSpec> tables;
    for (const ControlSpec& s : t.rows)
        if (s.kind == LKind::BandTable)
            tables.push_back(s);
    for (const ControlSpec& s : tables) {
        const int ch = s.tag;
        // Needs each band table to be named with these six letters in front. peqPeqOut5 leaves
        // Out5, and its first button becomes rzbEq1Out5.
        const QString suffix = s.name.mid(6); // after "peqPeq"
        // Whole-number division drops the remainder. The inner max prevents a division by zero for
        // a table without rows, which then gets no buttons, and the outer one keeps the spacing at
        // 1 or more for a very low table.
        const int h = std::max(1, (s.geometry.height() - 31) / std::max(1, s.rows));
        // The index of the L band is the row count less three: 20 - 3 = 17 for channels 0 and 1,
        // and 10 - 3 = 7 for channel 2. It has to change together with Rows on those pages; -1
        // means numbers only.
        const int lmh = ch <= 1 ? 17 : ch == 2 ? 7 : -1; // the last three read L, M, H
        for (int b = 0; b < s.rows; ++b) {
            // On channel 2, b = 6 gives "7" and b = 7, 8 and 9 give L, M and H. The control name
            // keeps the number in any case, so the L button there is rzbEq8InC.
            const QString caption =
                lmh >= 0 && b >= lmh && b < lmh + 3 ? QString("LMH"[b - lmh]) : QString::number(b + 1);
            // The height leaves 2 pixels between buttons but never exceeds 22: a spacing of 23
            // gives 21, while 24 and 38 both give 22.
            t.Add("rzbEq" + QString::number(b + 1) + suffix, LKind::BmpButton, s.name, 8, 22 + h * b, 28,
                  std::min(h - 2, 22))
                .Tag(b)
                .Group(ch + 1)
                .Text(caption)
                .Flags(Small);
        }
    }
}

std::vector<ControlSpec> Build() {
    Table t;
    AddMenu(t);
    AddTopBar(t);
    // Starts right under the 32 high top bar and has the same width. It has to be added before the
    // pages, which name it as their parent.
    t.Add("rzgMain", LKind::Panel, {}, 0, 32, 1112, 629);
    // The four images cover the whole panel: 1077 + 35 = 1112 across, with an overlap of 5
    // columns, and 232 + 397 = 629 down. They come before the pages so that they stay behind them.
    t.Add("imLeftUpBase", LKind::Image, "rzgMain", 0, 0, 1082, 232);
    t.Add("imRightUpBase", LKind::Image, "rzgMain", 1077, 0, 35, 232);
    t.Add("imLeftDownBase", LKind::Image, "rzgMain", 0, 232, 1082, 397);
    t.Add("imRightDownBase", LKind::Image, "rzgMain", 1077, 232, 35, 397);
    AddGraphPanels(t);
    AddVolumePage(t);
    AddMicPage(t, 0);
    AddMicPage(t, 1);
    AddMusicPage(t);
    for (int d = 1; d <= 4; ++d)
        AddOutputPage(t, d);
    AddEffectPage(t);
    AddPresetBar(t);
    // Has to follow all the pages, because it finds the band tables among the rows added so far; a
    // page added later would get no band buttons.
    AddBandButtons(t);
    AddTimers(t);
    // Copies the finished rows into a vector. Nothing is appended after this, so the addresses of
    // the specs no longer change once MainInventory holds the result.
    return {t.rows.begin(), t.rows.end()};
}

} // namespace

// The table is built during the first call, and the language makes sure this happens once. The
// reference stays valid for as long as the program's static objects live.
const std::vector<ControlSpec>& MainInventory() {
    static const std::vector<ControlSpec> table = Build();
    return table;
}

// Finds a row by name without regard to case, as keys and the name asked for are both put in lower
// case. Returns nullptr if no row has the name, so callers have to test the result.
const ControlSpec* FindSpec(const QString& name) {
    // Keeps pointers into the static vector rather than copies of the specs. The index is filled
    // once, on the first lookup, and that lookup builds the table too if nobody has asked for it
    // yet.
    static const QHash<QString, const ControlSpec*> byName = [] {
        QHash<QString, const ControlSpec*> h;
        // The first row with a name wins. Without the test insert would replace the earlier
        // pointer, and the last row would be found instead.
        for (const ControlSpec& s : MainInventory())
            if (!h.contains(s.name.toLower()))
                h.insert(s.name.toLower(), &s);
        return h;
    }();
    return byName.value(name.toLower(), nullptr);
}

// Channels 0 to 2 give InA to InC and channels 3 to 8 give Out1 to Out6; channel 5, for example,
// is Out3.
QString ChannelSuffix(int channel) {
    if (channel >= 0 && channel <= 2)
        return QString("In") + QChar('A' + channel);
    if (channel >= 3 && channel <= 8)
        return QString("Out%1").arg(channel - 2);
    // Any other number gives an empty string, so a name built with it has no channel ending.
    return {};
}
