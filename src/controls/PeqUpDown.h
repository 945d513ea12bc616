#pragma once

#include <QWidget>
#include <functional>

// A small up-down beside a band-table box: the upper half steps +1, the lower half -1.
class PeqUpDown : public QWidget {
public:
    explicit PeqUpDown(QWidget* parent = nullptr);

    std::function<void(int step)> OnStep;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
