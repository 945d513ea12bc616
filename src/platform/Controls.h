#pragma once
// Our own stand-ins for the component packs' controls. Each class keeps the
// event rules the window code relies on, so handlers above never work around
// Qt's own emission rules:
//  - LSlider::SetPosition clamps; the same position fires nothing, a new one
//    runs OnChange at once (nested runs finish first). ShowPosition always
//    runs it, so a fill leaves no box blank.
//  - LUpDown::SetPosition to a new value runs OnChangingEx, like an arrow.
//  - LBmpButton: a click toggles (AllowAllUp) or goes down and releases the
//    group on the same parent, and only then runs OnClick; SetDown never does.
//  - LPowerButton: a click flips Active before OnClick; SetActive fires nothing.
//  - LComboBox::SetItemIndex fires nothing; the wheel is ignored.
//  - LLabel shows "&&" as "&".
//  - LMenuItem keeps its check mark until code moves it.
#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>
#include <functional>

class QApplication;

using LNotifyEvent = std::function<void(QObject* Sender)>;
using LKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
using LMouseEvent =
    std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;

// Tag is a dynamic property so that code can read it from any control.
int ControlTag(const QObject* control);
void SetControlTag(QObject* control, int tag);

// The text a caption shows: "&&" is one "&", a lone "&" marks an accelerator
// and is not shown.
QString CaptionToDisplay(const QString& caption);
// The caption that shows a plain text as it stands ("&" doubled).
QString TextToCaption(const QString& text);

namespace Theme {
inline const QColor Window{0x14, 0x17, 0x1c};
inline const QColor Panel{0x1c, 0x21, 0x29};
inline const QColor PanelHigh{0x24, 0x2a, 0x34};
inline const QColor Border{0x33, 0x3c, 0x4a};
inline const QColor Header{0x8f, 0xa6, 0xbd};
inline const QColor Text{0xd8, 0xdf, 0xe8};
inline const QColor TextDim{0x86, 0x93, 0xa3};
inline const QColor Value{0x7f, 0xe3, 0xff};
inline const QColor Accent{0x2f, 0xb8, 0xe8};
inline const QColor Amber{0xf2, 0xa4, 0x2c};
inline const QColor LedOn{0x3d, 0xe0, 0x7a};
inline const QColor LedOff{0x2a, 0x3a, 0x30};
inline const QColor Plot{0x0b, 0x0f, 0x14};
// The system colour of an active window's border, which the graphs' axis labels take.
inline const QColor ActiveBorder{0xb4, 0xb4, 0xb4};
} // namespace Theme

// Fusion style, dark palette and the few style rules the standard widgets need.
void ApplyDarkTheme(QApplication& app);

// Base of the painted controls: caption, caption colour, focus-in event.
class LControlBase : public QWidget {
    Q_OBJECT
public:
    explicit LControlBase(QWidget* parent = nullptr);
    QString Caption() const { return FCaption; }
    virtual void SetCaption(const QString& caption);
    QColor CaptionColor() const { return FCaptionColor; }
    void SetCaptionColor(const QColor& c);
    LNotifyEvent OnEnter;

protected:
    void focusInEvent(QFocusEvent* e) override;
    QString FCaption;
    QColor FCaptionColor = Theme::Text;
};

// TPanel / TRzPanel / TRzGroupBox / TImage / TShape stand-in.
class LPanel : public LControlBase {
    Q_OBJECT
public:
    enum class Kind { Plain, Group, Bar, Base, Head, Place };
    explicit LPanel(QWidget* parent = nullptr, Kind kind = Kind::Plain);
    Kind PanelKind() const { return FKind; }
    void SetPanelKind(Kind k);

protected:
    void paintEvent(QPaintEvent*) override;
    Kind FKind;
};

class LGroupPanel : public LPanel {
    Q_OBJECT
public:
    explicit LGroupPanel(QWidget* parent = nullptr) : LPanel(parent, Kind::Group) {}
};

class LLabel : public QLabel {
    Q_OBJECT
public:
    explicit LLabel(QWidget* parent = nullptr);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& c);

private:
    QString FCaption;
    QColor FFontColor = Theme::Text;
};

class LSlider : public LControlBase {
    Q_OBJECT
public:
    explicit LSlider(QWidget* parent = nullptr);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Position() const { return FPosition; }
    int PageSize() const { return FPageSize; }
    bool Vertical() const { return FVertical; }
    // Clamps; a new position runs OnChange.
    void SetPosition(int v);
    // What a fill uses: clamps and runs OnChange whether or not the position
    // moves, so that whatever shows the slider's value always shows it.
    void ShowPosition(int v);
    // Clamps the position into the new range, which may run OnChange.
    void SetRange(int min, int max);
    void SetPageSize(int v) { FPageSize = v; }
    void SetVertical(bool v);

    LNotifyEvent OnChange;
    LMouseEvent OnMouseDown;
    LMouseEvent OnMouseUp;
    LKeyEvent OnKeyDown;
    LKeyEvent OnKeyUp;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    int PositionAt(QPointF p) const;
    QRectF TrackRect() const;
    int FMin = 0, FMax = 100, FPosition = 0, FPageSize = 1;
    bool FVertical = false;
    bool FDragging = false;
    int FWheelRest = 0;
};

// TCurvyEdit: a value box, read-only unless the window makes it editable.
class LValueBox : public QLineEdit {
    Q_OBJECT
public:
    explicit LValueBox(QWidget* parent = nullptr);
    QString Text() const { return text(); }
    void SetText(const QString& t) { setText(t); }
    // Only digits, blanks and editing keys reach the text when typing; text
    // set by code is never filtered.
    void SetDigitsOnly(bool v) { FDigitsOnly = v; }
    // A limit on what the operator types; text set by code is never cut.
    void SetMaxLength(int n) { FMaxLength = n; }
    int MaxLength() const { return FMaxLength; }
    // The text's colour; an invalid colour gives the value boxes' own.
    void SetFontColor(const QColor& colour);
    QColor FontColor() const;
    LNotifyEvent OnExit;
    LNotifyEvent OnEnter;
    LNotifyEvent OnChange; // operator edits only
    LKeyEvent OnKeyDown;

protected:
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    bool FDigitsOnly = false;
    int FMaxLength = 0;
};

// TUpDown: an integer holder with a range; visible ones have two arrows.
class LUpDown : public LControlBase {
    Q_OBJECT
public:
    explicit LUpDown(QWidget* parent = nullptr);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Position() const { return FPosition; }
    void SetRange(int min, int max);
    // A new value runs OnChangingEx first; the handler may refuse it.
    void SetPosition(int v);
    // What a fill uses: OnChangingEx runs whether or not the value moves.
    void ShowPosition(int v);
    // An arrow: OnChangingEx with position +/- 1 even at the range end.
    void ClickArrow(bool up);
    // Sender, AllowChange, NewValue, Direction (+1 up, -1 down, 0 none).
    std::function<void(QObject*, bool&, int, int)> OnChangingEx;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    void Change(int v, int direction);
    int FMin = 0, FMax = 100, FPosition = 0;
};

// TRzBmpButton: push, toggle or radio by GroupIndex and AllowAllUp.
class LBmpButton : public LControlBase {
    Q_OBJECT
public:
    explicit LBmpButton(QWidget* parent = nullptr);
    bool Down() const { return FDown; }
    // Releases the group when going down; never runs OnClick.
    void SetDown(bool v);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int g) { FGroupIndex = g; }
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool v) { FAllowAllUp = v; }
    // What an operator's click does, state first, then OnClick.
    void Click();
    LNotifyEvent OnClick;
    LMouseEvent OnMouseDown;
    LMouseEvent OnMouseUp;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    virtual void PaintFace(QPainter& p, const QRectF& r);
    void ReleaseGroup();
    bool FDown = false;
    bool FPressed = false;
    bool FHot = false;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
};

// TRzShapeButton: the same rules with a smaller, rounder face.
class LShapeButton : public LBmpButton {
    Q_OBJECT
public:
    explicit LShapeButton(QWidget* parent = nullptr) : LBmpButton(parent) {}

protected:
    void PaintFace(QPainter& p, const QRectF& r) override;
};

// VrControls power-style button: a lamp and a caption.
class LPowerButton : public LControlBase {
    Q_OBJECT
public:
    explicit LPowerButton(QWidget* parent = nullptr);
    bool Active() const { return FActive; }
    void SetActive(bool v);
    // Push-type buttons keep no state.
    bool Toggles() const { return FToggles; }
    void SetToggles(bool v) { FToggles = v; }
    void Click();
    LNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    bool FActive = false;
    bool FToggles = true;
    bool FPressed = false;
};

class LComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit LComboBox(QWidget* parent = nullptr);
    int ItemIndex() const { return currentIndex(); }
    // Out of range selects nothing; fires nothing.
    void SetItemIndex(int i);
    void SetItems(const QStringList& items);
    LNotifyEvent OnChange; // operator choices only
    LNotifyEvent OnEnter;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};

// TRzSpinEdit: any change of the value, by code or operator, runs OnChange.
class LSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit LSpinEdit(QWidget* parent = nullptr);
    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }
    LNotifyEvent OnChange;
};

// Iocomp LED rectangle.
class LLedLamp : public LControlBase {
    Q_OBJECT
public:
    explicit LLedLamp(QWidget* parent = nullptr);
    bool Active() const { return FActive; }
    void SetActive(bool v);
    QColor ActiveColor() const { return FOnColor; }
    void SetActiveColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool FActive = false;
    QColor FOnColor = Theme::Amber;
};

// A menu item whose check mark only code moves; OnClick sees the state the
// operator clicked on.
class LMenuItem : public QAction {
    Q_OBJECT
public:
    explicit LMenuItem(QObject* parent = nullptr);
    bool Checked() const { return FChecked; }
    void SetChecked(bool v);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& c);
    QString Hint() const { return statusTip(); }
    void SetHint(const QString& h);
    void Click();
    LNotifyEvent OnClick;

private:
    bool FChecked = false;
    QString FCaption;
};
