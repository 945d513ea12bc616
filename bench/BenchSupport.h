// Pieces the editor's benches share: a presenter that leaves modal windows
// open for the bench's own loop, a loop run that sleeps while idle, and the
// resident memory.
#pragma once

#include "platform/ControlsPresenter.h"

#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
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

// This bench started again in a child role, with a home, runtime and
// temporary folder of its own (gone with it) and the unit on loopback unless
// the caller named one. offscreen: the child runs offscreen even where the
// bench itself has a display.
struct BenchChild {
    QTemporaryDir home, runtime, tmp;
    QProcess process;

    explicit BenchChild(bool offscreen) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (offscreen || !env.contains("QT_QPA_PLATFORM"))
            env.insert("QT_QPA_PLATFORM", "offscreen");
        if (!env.contains("KQS_UNIT_ADDRESS"))
            env.insert("KQS_UNIT_ADDRESS", "127.0.0.1:9");
        env.insert("HOME", home.path());
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("TMPDIR", tmp.path());
        process.setProcessEnvironment(env);
    }
};
