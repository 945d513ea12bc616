#pragma once
// Small builders for the controls of the detail windows: each names the
// control after its name in the window, places it and sets its range.
#include "platform/Controls.h"

#include <QRect>

struct SliderSpec {
    int Min = 0, Max = 100, Page = 1, Position = 0, Tag = 0;
};

LSlider* MakeSlider(QWidget* parent, const QString& name, const SliderSpec& def, const QRect& geometry);
LValueBox* MakeValueBox(QWidget* parent, const QString& name, const QRect& geometry);
LLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry,
                  Qt::Alignment align = Qt::AlignCenter);
LBmpButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry,
                       int group = 0, bool allowAllUp = false, int tag = 0);
LGroupPanel* MakeGroup(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry);
