#pragma once

#include <QColor>
#include <QFrame>
#include <vector>

// Vertical segmented level meter: FirstNum + SecondNum + ThirdNum segments from the top, lit from
// the bottom up to Position. A segment's colour is its state, as the colour setters rely on.
class LProgressBar : public QFrame {
    Q_OBJECT
public:
    explicit LProgressBar(QWidget* parent = nullptr);

    void SetPosition(int v);
    int GetPosition() const { return FPosition; }
    void SetMax(int v) { FMax = v; }
    int GetMax() const { return FMax; }
    void SetMin(int v) { FMin = v; }
    int GetMin() const { return FMin; }

    void SetFirstNum(int n);
    void SetSecondNum(int n);
    void SetThirdNum(int n);
    int GetFirstNum() const { return FFirstNum; }
    int GetSecondNum() const { return FSecondNum; }
    int GetThirdNum() const { return FThirdNum; }

    void SetFirstColor(const QColor& c);
    void SetSecondColor(const QColor& c);
    void SetThirdColor(const QColor& c);
    void SetLFirstColor(const QColor& c);
    void SetLSecondColor(const QColor& c);
    void SetLThirdColor(const QColor& c);
    QColor GetFirstColor() const { return FFirstColor; }
    QColor GetSecondColor() const { return FSecondColor; }
    QColor GetThirdColor() const { return FThirdColor; }
    QColor GetLFirstColor() const { return FLFirstColor; }
    QColor GetLSecondColor() const { return FLSecondColor; }
    QColor GetLThirdColor() const { return FLThirdColor; }

    // Segment k counts from the top (0 = "shape1").
    int SegmentCount() const { return int(FSegments.size()); }
    QColor SegmentColor(int k) const;
    QRect SegmentRect(int k) const;
    int LitCount() const; // segments from the bottom that show a lit colour

    QSize sizeHint() const override { return {14, 132}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int Zone(int k) const; // 1, 2 or 3
    QColor Unlit(int zone) const;
    QColor Lit(int zone) const;
    void Rebuild();
    void ShowLevel(int lit);
    int LevelOf(int position, bool fullScale) const;
    void SetZoneColour(int zone, QColor& field, const QColor& c, bool lit);

    std::vector<QColor> FSegments;
    QColor FFirstColor{128, 0, 0};
    QColor FSecondColor{128, 128, 0};
    QColor FThirdColor{0, 128, 0};
    QColor FLFirstColor{255, 0, 0};
    QColor FLSecondColor{255, 255, 0};
    QColor FLThirdColor{0, 255, 0};
    int FFirstNum = 1;
    int FSecondNum = 1;
    int FThirdNum = 3;
    int FPosition = 0;
    int FMax = 100;
    int FMin = 0;
};
