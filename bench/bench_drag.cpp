// A continuous marker drag: band 3 on the Out1 graph moved at about 200
// moves per second, connected over loopback TCP to the simulated unit. Counts
// the graph's frames, the moves that reached the handler and the CPU per
// second of dragging, at the start-up size and at 2400x1400, and checks that
// the last move's position reached the model and the unit.
#include "BenchSupport.h"
#include "controls/LMyFFTDraw.h"
#include "main/MainApplication.h"
#include "main/MainWindows.h"
#include "main/TfmMain.h"
#include "platform/Controls.h"
#include "platform/ControlsPresenter.h"
#include "protocol/LUnitControl.h"
#include "support/EventWait.h"
#include "support/LiveWindow.h"
#include "support/SimTransports.h"
#include "support/SimUnit.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

void App() {
    TestApp(TestAppKind::Program, "bench_drag");
}

double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double ProcessCpu() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// Counts the frames a widget paints and the moves it receives.
struct Counter : QObject {
    int Frames = 0, Moves = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++Frames;
        else if (e->type() == QEvent::MouseMove)
            ++Moves;
        return false;
    }
};

void PostMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const QPointF local(at);
    const QPointF global(w->mapToGlobal(at));
    QCoreApplication::postEvent(w, new QMouseEvent(type, local, global,
                                                   type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                                                   held, Qt::NoModifier));
}

constexpr int Channel = 3; // Out1
constexpr int Band = 2;    // the third band

void BM_MarkerDrag(benchmark::State& state) {
    App();
    OpenPresenter presenter;
    SetPresenter(&presenter);
    SimUnit sim;
    SimThreadHost host(sim);
    if (!host.ListenTcp()) {
        state.SkipWithError("no loopback port");
        return;
    }
    CreateWindows();
    auto fail = [&](const char* why) {
        state.SkipWithError(why);
        DestroyWindows();
        SetPresenter(nullptr);
    };
    fmMain->Find<QTimer>("tmStartConnect")->stop();
    if (state.range(0) > 0)
        fmMain->resize(int(state.range(0)), int(state.range(1)));
    fmMain->show();
    if (!ConnectOverLoopback(host.Port())) {
        fail("the link to the unit did not come up");
        return;
    }
    auto* page = fmMain->Find<LBmpButton>("rzbMenuOut1");
    fmMain->rzbMenuInAClick(page);
    auto* g = fmMain->Find<LMyFFTDraw>("fftDrawOut1");
    RunFor(300);
    const QPoint origin = g->PlotRect().topLeft();
    const QPoint grab = origin + g->GetBlockPos(Band);
    PostMouse(g, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    WaitFor([] { return fmMain->FSelectedHandle == Band; }, 2000);
    if (fmMain->FSelectedHandle != Band) {
        fail("the marker was not grabbed");
        return;
    }

    Counter count;
    g->installEventFilter(&count);
    const int w = g->GetPlotWidth(), h = g->GetPlotHeight();
    int step = 0;
    QPoint last = grab;
    auto position = [&](int k) {
        // Sweeps across the middle half of the plot and up and down by about 7 dB.
        const double t = k * 0.005;
        const int x = origin.x() + int(w * (0.5 + 0.25 * std::sin(t * 2.1)));
        const int y = origin.y() + int(h * (0.5 + 0.2 * std::sin(t * 3.3)));
        return QPoint(x, y);
    };
    QTimer mover;
    mover.setTimerType(Qt::PreciseTimer);
    mover.setInterval(5);
    // Moves come every 5 ms whatever the main thread does, as a pointer's
    // would: a late tick posts the ones that fell due meanwhile.
    QElapsedTimer clock;
    int stepAtStart = 0;
    QObject::connect(&mover, &QTimer::timeout, [&] {
        const int due = stepAtStart + int(clock.elapsed() / 5);
        while (step < due) {
            last = position(step++);
            PostMouse(g, QEvent::MouseMove, last, Qt::LeftButton);
        }
    });

    double seconds = 0, frames = 0, moves = 0, posted = 0, mainCpu = 0, procCpu = 0;
    for (auto _ : state) {
        count.Frames = count.Moves = 0;
        const int step0 = step;
        const double c0 = ThreadCpu(), p0 = ProcessCpu();
        const auto t0 = Clock::now();
        stepAtStart = step;
        clock.start();
        mover.start();
        RunFor(2000);
        mover.stop();
        // The moves already posted are part of the drag.
        QCoreApplication::processEvents();
        const double took = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(took);
        seconds += took;
        mainCpu += ThreadCpu() - c0;
        procCpu += ProcessCpu() - p0;
        frames += count.Frames;
        moves += count.Moves;
        posted += step - step0;
    }
    g->removeEventFilter(&count);

    // The last move's position reaches the model and, once the link settles, the unit.
    const QPoint end = last;
    PostMouse(g, QEvent::MouseButtonRelease, end, Qt::NoButton);
    WaitFor([] { return fmMain->FSelectedHandle == -1; }, 2000);
    const double xi = g->XMin() + double(end.x() - origin.x()) / w * (g->XMax() - g->XMin());
    const PeqBand model = fmMain->UnitControl->GetPeqBand(Channel, Band);
    const auto shownX = [&] {
        return g->XMin() + double(g->GetBlockPos(Band).x()) / w * (g->XMax() - g->XMin());
    };
    const bool markerAtLast =
        WaitFor([&] { return std::fabs(shownX() - xi) <= 2.0 * (g->XMax() - g->XMin()) / w + 3; }, 2000);
    const auto modelBytes = [] { return std::as_const(*fmMain->UnitControl).Image().Bytes(); };
    const bool unitHasIt = WaitFor(
        [&] {
            const SimBytes u = sim.Image();
            const auto m = modelBytes();
            return std::equal(u.begin(), u.end(), m.begin(), m.begin() + std::min(u.size(), m.size()));
        },
        5000);
    if (seconds > 0) {
        state.counters["frames_per_s"] = frames / seconds;
        state.counters["moves_posted_per_s"] = posted / seconds;
        state.counters["moves_handled_per_s"] = moves / seconds;
        state.counters["main_cpu_pct"] = 100 * mainCpu / seconds;
        state.counters["process_cpu_pct"] = 100 * procCpu / seconds;
        state.counters["last_on_graph"] = markerAtLast ? 1 : 0;
        state.counters["last_reached_unit"] = unitHasIt ? 1 : 0;
        state.counters["model_freq_index"] = model.freq;
    }
    DestroyWindows();
    SetPresenter(nullptr);
}
BENCHMARK(BM_MarkerDrag)
    ->Args({0, 0})
    ->Args({2400, 1400})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

} // namespace
