// Pieces the editor's benches share: a presenter that leaves modal windows
// open for the bench's own loop, a loop run that sleeps while idle, and the
// resident memory.
#pragma once

#include "platform/ControlsPresenter.h"

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <string>

// Modal windows are shown and left open: the bench's event loop runs them.
struct OpenPresenter : LPresenter {
    int ShowModal(QWidget* w) override {
        w->show();
        return 0;
    }
    void Show(QWidget* w) override { w->show(); }
};

// Runs the event loop for ms, sleeping while nothing happens: the CPU it
// takes is what the events cost.
inline void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The process's resident memory in kB, -1 where the system does not say.
inline long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}
