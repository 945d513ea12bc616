#pragma once
// The column titles over a band table: one caption whose words are spaced
// for another font, so each word is drawn centred over its own column of the
// table's first row instead.
#include "platform/Controls.h"

#include <QPointer>

class TMyPEQGain;

class LPeqHeader : public LLabel {
    Q_OBJECT
public:
    explicit LPeqHeader(QWidget* parent = nullptr);
    void SetTable(TMyPEQGain* table);
    TMyPEQGain* Table() const { return FTable; }
    // The horizontal span of each column (number, frequency, Q, gain, type,
    // bypass) in this label's coordinates; empty without a laid-out table.
    QList<QPair<int, int>> Columns() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPointer<TMyPEQGain> FTable;
};
