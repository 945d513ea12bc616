/*
 * Draws the words of one caption centred over the columns of a band table. Each paint asks
 * Columns() for the current spans of the table's first row, so no positions are stored that could
 * go stale. SetTable must be given a table first; until then the caption is painted as a plain
 * label.
 */
#include "controls/LPeqHeader.h"

#include "controls/TMyPEQGain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>

LPeqHeader::LPeqHeader(QWidget* parent) : LLabel(parent) {}

void LPeqHeader::SetTable(TMyPEQGain* table) {
    FTable = table;
    update();
}

QList<QPair<int, int>> LPeqHeader::Columns() const {
    QList<QPair<int, int>> out;
    if (!FTable || FTable->GetChannelNumber() < 1)
        return out;
    const QWidget* cells[] = {FTable->NumberLabel(0), FTable->FrequencyBox(0), FTable->QBox(0),
                              FTable->GainBox(0),     FTable->TypeList(0),     FTable->BypassButton(0)};
    for (const QWidget* c : cells) {
        // One missing cell voids the whole list, since a shorter list would pair words with the
        // wrong columns.
        if (!c)
            return {};
        // Both live in one window; its coordinates join them.
        const int left = mapFrom(window(), c->mapTo(window(), QPoint(0, 0))).x();
        out.append({left, c->width()});
    }
    return out;
}

void LPeqHeader::paintEvent(QPaintEvent* e) {
    const QStringList words = text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const QList<QPair<int, int>> columns = Columns();
    // Words and columns are matched by index, so any difference in count falls back to the plain
    // caption.
    if (columns.isEmpty() || words.size() != columns.size()) {
        LLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const int margin = 20; // a word wider than a narrow column spills evenly on both sides
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QRect cell(columns[i].first - margin, 0, columns[i].second + 2 * margin, height());
        p.drawText(cell, Qt::AlignHCenter | Qt::AlignVCenter, words[i]);
    }
}
