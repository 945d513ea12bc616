#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PeqUpDown;

// One channel's parametric EQ bands as a table: per row the band number, frequency, Q and gain
// boxes, a type list and a bypass button. The table only holds and shows values; the EQ editing
// reads them back from OnChange and sends them.
class TMyPEQGain : public QFrame {
    Q_OBJECT
public:
    static constexpr int RowCapacity = 50;

    explicit TMyPEQGain(QWidget* parent = nullptr);
    ~TMyPEQGain() override;

    // Events. Each runs synchronously from inside the operation that raises it.
    std::function<void(TMyPEQGain* sender)> OnChange;
    std::function<void(TMyPEQGain* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>
        OnEditMouseDown;
    std::function<void(QComboBox* sender, Qt::KeyboardModifiers shift, int wheelDelta, QPoint mousePos,
                       bool& handled)>
        OnPeqTypeMouseWheel;

    int GetNowIndex() const { return FNowIndex; }
    void SetNowIndex(int row);

    void SetEqParamValue(int row, double frequency, double qIndex, double gain, int type, bool bypass);
    void SetFreqValue(int row, double frequency);
    void SetGainValue(int row, double gain);
    void SetQValue(int row, double qIndex);
    void SetTypeValue(int row, int type);
    void SetBypassValue(int row, bool bypass);
    double GetFreqValue(int row) const;
    double GetGainValue(int row) const;
    double GetQValue(int row) const;
    int GetTypeValue(int row) const;
    bool GetBypassValue(int row) const;

    // The stored positions: frequency index - 170, gain in 0.1 dB, Q index.
    int GetFreqPosition(int row) const;
    int GetGainPosition(int row) const;
    int GetQPosition(int row) const;

    void SetEqTypeString(const QString& text, int k);
    void SetBypassString(const QString& text);
    void ChangeLanguage();
    QStringList GetEqTypeStrings() const { return FTypeWords; }
    QString GetBypassString() const { return FBypassWord; }

    int GetChannelNumber() const { return FChannelNumber; }
    void SetChannelNumber(int rows);
    void SetColor(int row, const QColor& colour);
    // While held (holds nest), SetColor only notes each row's text colour;
    // the last release shows the last one noted. A fill clears and sets the
    // selection on its way, which would recolour the same rows back and forth.
    void HoldColours(bool hold);
    virtual void Change();
    void RePaint();

    bool GetUpdownVisable() const { return FUpdownVisable; }
    void SetUpdownVisable(bool on);
    bool GetTitleVisable() const { return FTitleVisable; }
    void SetTitleVisable(bool on);
    int GetTopBottomSpace() const { return FTopBottomSpace; }
    void SetTopBottomSpace(int pixels) { FTopBottomSpace = pixels; }
    QColor GetLabelColor() const { return FLabelColor; }
    void SetLabelColor(const QColor& c);
    QColor GetEditBackColor() const { return FEditBackColor; }
    void SetEditBackColor(const QColor& c);
    QColor GetBypassBackColor() const { return FBypassBackColor; }
    void SetBypassBackColor(const QColor& c);

    // Where row r sits in the table, for a scroll area that must bring it into view.
    QRect RowRect(int row) const;
    // From the top of the first shown row to the bottom of the last, by the
    // layout's rules, without making any row: what a scroll area must hold.
    QRect ShownRowsRect() const;
    QSize sizeHint() const override;

    // The row's child controls (tests, and the main window's focus handling).
    QLineEdit* FrequencyBox(int row) const;
    QLineEdit* QBox(int row) const;
    QLineEdit* GainBox(int row) const;
    QComboBox* TypeList(int row) const;
    QPushButton* BypassButton(int row) const;
    QLabel* NumberLabel(int row) const;
    PeqUpDown* FrequencyUpDown(int row) const;
    PeqUpDown* QUpDown(int row) const;
    PeqUpDown* GainUpDown(int row) const;

    static const QStringList& PeqTypeNames();
    static const QString& PeqBypassName();
    static inline const QColor HighlightColor{0x00, 0xB0, 0x00};
    static inline const QColor BypassedColor{0xFF, 0x80, 0x80};

protected:
    TMyPEQGain(QWidget* parent, const QStringList& builtinTypeWords);
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Box { Freq, Q, Gain };
    struct Row {
        QLabel* number = nullptr;
        QLineEdit* freq = nullptr;
        QLineEdit* q = nullptr;
        QLineEdit* gain = nullptr;
        PeqUpDown* udFreq = nullptr;
        PeqUpDown* udQ = nullptr;
        PeqUpDown* udGain = nullptr;
        QComboBox* type = nullptr;
        QPushButton* bypass = nullptr;
        int freqPos = 0;
        int gainPos = 0;
        int qPos = 0;
        std::uint8_t bypassFlag = 0;
        QColor shownBypassBack;         // what the button was last given
        std::optional<QColor> heldText; // noted by SetColor while held
        // What a row set while its table is hidden shows once it is made.
        int typeIndex = 0;
        QString gainText; // empty: the gain of gainPos
        std::optional<QColor> laterText;
    };

    void BuildRows();
    void ShowHeldColours();
    void BuildRow(int row);
    // Rows 0..count-1 exist as widgets afterwards; they are made in order.
    void EnsureRows(int count) const;
    // The layout's column width, row pitch, box height and the first row's top.
    struct Grid {
        int c = 1, h = 1, boxHeight = 12, top = 0;
    };
    Grid LayoutGrid() const;
    // A row of a hidden table that has no widgets yet keeps its values in
    // the row alone: the widgets come with the table's first showing.
    bool Unmade(int row) const { return row >= FBuilt && !isVisible(); }
    void LayOut();
    void FillTypeList(int row);
    void MakeCurrent(int row);
    void BoxExit(int row, Box box);
    void UpDownStep(int row, Box box, int step);
    void ByPassClick(int row);
    void PeqTypeChange(int row);
    void ShowBypassColour(int row);
    void ApplyBoxColours(int row);
    bool ValidRow(int row) const { return row >= 0 && row < RowCapacity; }
    int RowOf(QObject* child, Box* box) const;

    mutable std::array<Row, RowCapacity> FRows;
    mutable int FBuilt = 0;
    // The text colour a row that was never coloured has by now.
    QColor FFreshTextColor;
    QFont FNumberFont;
    std::array<QLabel*, 6> FTitles{};
    QStringList FTypeWords;
    QString FBypassWord;

    bool FTitleVisable = false;
    bool FUpdownVisable = false;
    int FTopBottomSpace = 15;
    int FChannelNumber = RowCapacity;
    QColor FLabelColor;
    QColor FEditBackColor;
    QColor FBypassBackColor;
    int FLaidOutWidth = 490;
    int FLaidOutHeight = 420;
    int FNowIndex = 0;
    int FColourHolds = 0;
    int FPreviousIndex = 0;
    QColor FNormalTextColor;
};
