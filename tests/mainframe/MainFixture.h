#pragma once
// A real main window with every secondary window, under the offscreen
// platform; modal windows go to a recorder instead of blocking.
#include "support/MainWindowFixture.h"

#include <QSize>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(", ").toStdString() << ']';
}
inline void PrintTo(const QSize& s, std::ostream* os) {
    *os << s.width() << 'x' << s.height();
}

struct RecordingPresenter : LPresenter {
    QStringList modal, modeless;
    std::function<int(QWidget*)> onModal;
    int ShowModal(QWidget* w) override {
        modal << w->objectName();
        return onModal ? onModal(w) : 0;
    }
    void Show(QWidget* w) override { modeless << w->objectName(); }
};


class MainWindowTest : public MainWindowFixture<RecordingPresenter> {
protected:
    MainWindowTest() : MainWindowFixture("test_mainframe") {}
};
