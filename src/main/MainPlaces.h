#pragma once
// Where a graph, a band table or a level bar goes until its control is
// wired in: drawn in the same frame so that the window reads complete.
#include "platform/Controls.h"

class LGraphPlace : public LPanel {
    Q_OBJECT
public:
    explicit LGraphPlace(QWidget* parent = nullptr) : LPanel(parent, Kind::Place) {}

protected:
    void paintEvent(QPaintEvent*) override;
};

class LBandTablePlace : public LPanel {
    Q_OBJECT
public:
    explicit LBandTablePlace(int rows, QWidget* parent = nullptr)
        : LPanel(parent, Kind::Place), FRows(rows) {}
    int Rows() const { return FRows; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int FRows;
};

class LLevelBarPlace : public LPanel {
    Q_OBJECT
public:
    explicit LLevelBarPlace(QWidget* parent = nullptr) : LPanel(parent, Kind::Place) {}

protected:
    void paintEvent(QPaintEvent*) override;
};
