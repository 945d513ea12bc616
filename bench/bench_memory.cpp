// Resident memory of the editor connected over loopback TCP to the simulated
// unit: once filled, and after every page has been shown once, at the
// start-up size, 1600x1000 and 2400x1400; beside a bare Qt window of the same
// size, and the pixels the graphs still hold. Each figure comes from a fresh
// process (this program started again in a child role).
#include "BenchSupport.h"
#include "controls/LMyFFTDraw.h"
#include "main/MainApplication.h"
#include "main/MainWindows.h"
#include "main/TfmMain.h"
#include "platform/Controls.h"
#include "platform/ControlsPresenter.h"
#include "support/EventWait.h"
#include "support/LiveWindow.h"
#include "support/SimTransports.h"
#include "support/SimUnit.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;
// Each flag is followed by a width and a height on the command line; main looks for that triple
// first and runs the child role instead of the benchmarks.
constexpr const char* EditorFlag = "--memory-editor";
constexpr const char* BareFlag = "--memory-bare";

// Gives pending work such as paints 150 ms to finish, so that the memory read next includes the
// pixels it took.
void Settle() {
    PumpFor(std::chrono::milliseconds(150));
}

// Prints the resident memory once filled and once every page was shown, in kB.
int Editor(int argc, char** argv, int w, int h) {
    LApplication app(argc, argv);
    app.setApplicationName("kqs-editor");
    PrepareApplication(app);
    OpenPresenter presenter;
    SetPresenter(&presenter);
    // The host is built on sim, so it is declared after it and destroyed before it.
    SimUnit sim;
    SimThreadHost host(sim);
    if (!host.ListenTcp())
        return 1;
    CreateWindows();
    // The connection is made by hand below, to the port this host listens on, so the window's own
    // start timer must not run as well.
    fmMain->Find<QTimer>("tmStartConnect")->stop();
    if (w > 0)
        fmMain->resize(w, h);
    fmMain->show();
    if (!ConnectOverLoopback(host.Port()))
        return 1;
    Settle();
    const long filled = ResidentKb();
    // The page name completes the button's name: "InB" finds rzbMenuInB, which goes to the click
    // handler as if pressed. Settling after each click lets the page's graphs take their pixels
    // before the next page hides them.
    for (const char* page : {"InB", "InC", "Out1", "Out2", "Out3", "Out4", "Out5", "Gain", "InA"}) {
        fmMain->rzbMenuInAClick(fmMain->Find<LBmpButton>(QString("rzbMenu") + page));
        Settle();
    }
    const long pages = ResidentKb();
    // Graphs on hidden pages have released their images and add 0, so this is what is still held
    // at the end.
    qsizetype images = 0;
    for (const LMyFFTDraw* g : fmMain->findChildren<LMyFFTDraw*>())
        images += g->ImageBytes();
    std::printf("%ld %ld %ld\n", filled, pages, long(images / 1024));
    std::fflush(stdout);
    fmMain->Disconnect();
    DestroyWindows();
    // The presenter is a local of this function, so the pointer to it is cleared before it goes
    // out of scope.
    SetPresenter(nullptr);
    return 0;
}

// Prints the same three-number line as Editor, with 0 for the graphs. A size of 0 falls back to
// 1024x700.
int Bare(int argc, char** argv, int w, int h) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(w > 0 ? w : 1024, h > 0 ? h : 700);
    window.show();
    Settle();
    std::printf("%ld %ld 0\n", ResidentKb(), ResidentKb());
    std::fflush(stdout);
    return 0;
}

// False when the child does not start, takes over 60 seconds or prints fewer than three numbers; a
// child that returned 1 early printed nothing and fails the scan.
bool RunChild(const char* flag, int w, int h, long& first, long& second, long& third) {
    BenchChild run(false);
    QProcess& child = run.process;
    child.start(QCoreApplication::applicationFilePath(), {flag, QString::number(w), QString::number(h)});
    if (!child.waitForFinished(60000))
        return false;
    const QByteArray out = child.readAllStandardOutput();
    return std::sscanf(out.constData(), "%ld %ld %ld", &first, &second, &third) == 3;
}

void BM_MemoryAfterEveryPage(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    long filled = 0, pages = 0, graphs = 0, bare = 0, unused = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // The bare child is not started when the editor child failed.
        if (!RunChild(EditorFlag, w, h, filled, pages, graphs) ||
            !RunChild(BareFlag, w, h, bare, unused, unused)) {
            state.SkipWithError("a child failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["filled_MB"] = filled / 1024.0;
    state.counters["every_page_MB"] = pages / 1024.0;
    state.counters["bare_window_MB"] = bare / 1024.0;
    state.counters["graph_images_MB"] = graphs / 1024.0;
}
// The size 0, 0 keeps the start-up size. The counters take the last reading rather than a sum, so
// one iteration is enough and the repetitions show the spread.
BENCHMARK(BM_MemoryAfterEveryPage)
    ->Args({0, 0})
    ->Args({1600, 1000})
    ->Args({2400, 1400})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 2 < argc; ++i) {
        const int w = std::atoi(argv[i + 1]), h = std::atoi(argv[i + 2]);
        if (std::strcmp(argv[i], EditorFlag) == 0)
            return Editor(1, argv, w, h);
        if (std::strcmp(argv[i], BareFlag) == 0)
            return Bare(1, argv, w, h);
    }
    // Qt gets a count of its own, which leaves argc and the benchmark options whole for Initialize
    // below.
    int qargc = 1;
    QCoreApplication app(qargc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
