#pragma once
// A passive document page that scrolls: one content column, kept centred
// when the window is wider than the column, scrolled by keys and the wheel,
// and back at its first size whenever it is closed.
#include "dialogs/LSecondaryWindow.h"

#include <QPixmap>
#include <QSize>
#include <QVector>

#include <functional>
#include <utility>

class QScrollArea;
class QLabel;

class LDocWindow : public LSecondaryWindow {
    Q_OBJECT
public:
    // Left edge of a column for an outer window width W, threshold T and margin M.
    static int ColumnLeft(int outerWidth, int threshold, int margin);

    void FormShow() override;
    void FormResize();
    // Returns whether the key scrolled (other keys, Home and End too, do nothing).
    bool FormKeyDown(int key);
    void FormMouseWheel(int steps);
    void FormClose();
    // Every way out of the modal loop restores the size.
    void done(int r) override;

    QScrollArea* ScrollBox() const { return FScroll; }
    QWidget* Content() const { return FContent; }
    // The controls that make up the column, the first one leading.
    const QVector<QWidget*>& Column() const { return FColumn; }
    // The sizes here are outer sizes, frame included.
    QSize InitialSize() const { return FInitialSize; }
    void SetOuterSize(QSize outer);

protected:
    LDocWindow(const QString& name, const QString& captionId, QSize initialSize, int threshold, int margin,
               QWidget* parent);
    // A rich-text block of the column's width.
    QLabel* AddText(const QString& name, const QString& html, QSize size, int top = 0);
    // A picture of the column; placed over the text at `top`. It is drawn
    // when the window first shows: most runs never open these windows.
    QLabel* AddPicture(const QString& name, QSize size, int top, std::function<QPixmap()> draw);
    static QString ReadDocument(const QString& resource);

    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QString FCaptionId;
    QSize FInitialSize;
    int FThreshold;
    int FMargin;
    int FWheelRest = 0;
    // The frame is known only once shown: the initial size waits for it.
    bool FSizePending = true;
    QScrollArea* FScroll = nullptr;
    QWidget* FContent = nullptr;
    QVector<QWidget*> FColumn;
    QVector<std::pair<QLabel*, std::function<QPixmap()>>> FUndrawn;
};
