#pragma once
// The keyboard repeats a held key for as long as it stays down, wherever the
// input goes meanwhile. A repeat counts only on the widget that took the
// key's own press: once the focus leaves it, a window opens or closes, or the
// application loses the keyboard, the key's repeats do nothing until it is
// pressed again. Without this a key whose release never came (lost to a
// closing window, or a focus change between press and release) clicks every
// button it reaches and confirms every window that opens, one after another.
#include <QObject>
#include <QPointer>

class QWidget;

class LKeyRepeatGuard : public QObject {
public:
    // Watches the whole application; once is enough, later calls do nothing.
    static void Install();
    // The key now held no longer repeats anywhere.
    static void Forget();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit LKeyRepeatGuard(QObject* parent) : QObject(parent) {}
    void Clear();
    QPointer<QWidget> FOwner;
    int FKey = 0;
};
