#pragma once
// The main window's controls as one table: the window is built from it and
// the tests read it. Rows come parents first.
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

enum class LKind {
    Panel,       // plain panel (TPanel)
    GroupPanel,  // framed panel (TRzGroupBox)
    BarPanel,    // top bar and preset bar
    Image,       // background picture
    Shape,       // header shape
    Label,       // TLabel / TRzLabel
    Slider,      // TAdvTrackBar
    ValueBox,    // TCurvyEdit
    UpDown,      // TUpDown
    BmpButton,   // TRzBmpButton
    ShapeButton, // TRzShapeButton
    PowerButton, // VrControls power button
    ComboBox,    // TRzComboBox
    LedLamp,     // TiLedRectangle
    ScrollBox,   // TScrollBox holding a band table
    Graph,       // LMyFFTDraw
    BandTable,   // TMyPEQGain
    LevelBar,    // LProgressBar
    Menu,        // menu item (parent "MainMenu" for the top level)
    Separator,   // menu separator
    Timer,       // TTimer (interval in Interval)
};

namespace ControlFlag {
enum Flag : unsigned {
    Hidden = 1u << 0,     // not visible in the layout
    Down = 1u << 1,       // button down
    AllowAllUp = 1u << 2, // grouped button may be released by a click
    Active = 1u << 3,     // power button or lamp lit
    Vertical = 1u << 4,   // slider
    Editable = 1u << 5,   // value box the operator types into
    Push = 1u << 6,       // power button without a state
    Checked = 1u << 7,    // menu item
    Enabled = 1u << 8,    // timer running from the start
    Small = 1u << 9,      // small font
    Bold = 1u << 10,
    Big = 1u << 11,       // large value font
    Center = 1u << 12,    // text centred
    Right = 1u << 13,     // text right-aligned
    Dim = 1u << 14,       // secondary text colour
    ValueText = 1u << 15, // value colour
    Heading = 1u << 16,   // heading colour, bold
    Digits = 1u << 17,    // typing restricted to digits
    Disabled = 1u << 18,
    Green = 1u << 19,      // caption colour green (current page button)
    BandTitles = 1u << 20, // label whose words title the columns of its band table
};
}

struct ControlSpec {
    QString name;
    LKind kind = LKind::Panel;
    QString parent; // empty: the window's client area
    QRect geometry;
    int min = 0, max = 0, page = 0; // sliders, up-downs
    int position = 0;               // sliders, up-downs; combo item index
    int tag = 0;
    int group = 0;    // GroupIndex of grouped buttons
    int rows = 0;     // band table rows
    int interval = 0; // timers
    int maxLength = 0;
    unsigned flags = 0;
    QString text; // caption in the layout
    QString sid;  // text id the language pass sets, if any
    QStringList items;

    bool Has(unsigned f) const { return (flags & f) != 0; }
};

// The whole table, built once.
const std::vector<ControlSpec>& MainInventory();
// nullptr when the table has no such name (case-insensitive).
const ControlSpec* FindSpec(const QString& name);

// Channel suffixes in channel order: "InA", "InB", "InC", "Out1" ... "Out6".
QString ChannelSuffix(int channel);
// The seven channels with a level bar and scale beside their graph.
inline const char* const MeterSuffixes[] = {"InA", "InB", "InC", "Out1", "Out2", "Out3", "Out4"};
// Scale label prefixes from top to bottom.
inline const char* const ScalePrefixes[] = {"lbClip", "lb12",  "lb5",   "lb0",  "lbN5",
                                            "lbN15",  "lbN25", "lbN40", "lbN60"};
