// Start-up: from starting the process to the main window's first frame under
// the offscreen platform, the main window's construction alone, and the
// resident memory once every window exists. Each run is a fresh process
// (this program started again in its child role), walking the steps of the
// editor's own entry.
//
// The child role also serves timing from outside, against startup_reference:
//   --startup-child              the whole start-up: first frame, every
//                                secondary window, then the editor's tear-down;
//   --startup-child first-frame  ends right after the main window's first
//                                frame (no secondary window is made), tearing
//                                down the way the editor's entry does, like
//                                the bare window that quits after its frame.
#include "BenchSupport.h"
#include "main/LSingleInstance.h"
#include "main/LSplash.h"
#include "main/MainApplication.h"
#include "main/MainWindows.h"
#include "main/TfmMain.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* ChildFlag = "--startup-child";

// The editor's entry up to the main window's construction, in main.cpp's
// order: the application, prepared, the single-copy guard, the splash shown.
struct PreparedApplication : LApplication {
    PreparedApplication(int& argc, char** argv) : LApplication(argc, argv) {
        setApplicationName("kqs-editor");
        PrepareApplication(*this);
    }
};
struct Entry {
    PreparedApplication app;
    LSingleInstance guard;
    LSplash splash;
    Entry(int& argc, char** argv) : app(argc, argv) {
        splash.show();
        app.processEvents();
    }
};

// The editor's entry up to the main window's first frame, then its tear-down;
// no secondary window is made.
int FirstFrameChild(int argc, char** argv) {
    Entry entry(argc, argv);
    CreateMainWindow(&entry.guard, &entry.splash);
    std::printf(ShowMainWindowAwaitFrame() ? "frame\n" : "no frame\n");
    std::fflush(stdout);
    entry.splash.close();
    DestroyWindows();
    return 0;
}

// The editor's entry up to its first frame and the secondary windows; prints
// "frame" at the frame, then the main window's construction time in ms and
// the resident memory in kB once every window exists, and ends.
int Child(int argc, char** argv) {
    Entry entry(argc, argv);
    const auto c0 = Clock::now();
    CreateMainWindow(&entry.guard, &entry.splash);
    const double construct = std::chrono::duration<double, std::milli>(Clock::now() - c0).count();
    bool seen = false;
    ShowMainWindowFirst(&entry.splash, [&] {
        seen = true;
        std::printf("frame\n");
        std::fflush(stdout);
    });
    std::printf("%.3f %ld\n", construct, seen ? ResidentKb() : -1L);
    std::fflush(stdout);
    DestroyWindows();
    return 0;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    double construct = 0, rss = 0;
    for (auto _ : state) {
        BenchChild run(true);
        QProcess& child = run.process;
        const auto t0 = Clock::now();
        child.start(QCoreApplication::applicationFilePath(), {ChildFlag});
        QByteArray out;
        while (!out.contains('\n') && child.waitForReadyRead(10000))
            out += child.readAllStandardOutput();
        const double took = std::chrono::duration<double>(Clock::now() - t0).count();
        child.waitForFinished(10000);
        out += child.readAllStandardOutput();
        double c = 0;
        long kb = -1;
        if (std::sscanf(out.constData(), "frame %lf %ld", &c, &kb) != 2 || kb < 0) {
            state.SkipWithError("the child showed no frame");
            break;
        }
        state.SetIterationTime(took);
        construct += c;
        rss += static_cast<double>(kb);
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["construct_ms"] = construct / n;
        state.counters["rss_MB"] = rss / n / 1024.0;
    }
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Seconds from starting a program to the first line it prints, or a negative
// number when it printed none.
double SecondsToFirstLine(const QString& program, const QStringList& args) {
    // The platform the bench was started with: a real display when it has one.
    BenchChild run(false);
    QProcess& child = run.process;
    const auto t0 = Clock::now();
    child.start(program, args);
    QByteArray out;
    while (!out.contains('\n') && child.waitForReadyRead(10000))
        out += child.readAllStandardOutput();
    const double took = std::chrono::duration<double>(Clock::now() - t0).count();
    child.waitForFinished(10000);
    return out.startsWith("frame") ? took : -1;
}

// The editor's first frame beside a bare window's, in turns, so that both
// see the same machine: each timed to the line it prints at its first frame,
// which leaves out what either does after it.
void BM_FirstFrameBesideBareWindow(benchmark::State& state) {
    const QString bare = QCoreApplication::applicationDirPath() + "/startup_reference";
    std::vector<double> ratios;
    double editorSum = 0, bareSum = 0;
    for (auto _ : state) {
        const double editor = SecondsToFirstLine(QCoreApplication::applicationFilePath(), {ChildFlag, "first-frame"});
        const double reference = SecondsToFirstLine(bare, {});
        if (editor < 0 || reference <= 0) {
            state.SkipWithError("a child showed no frame");
            break;
        }
        state.SetIterationTime(editor);
        editorSum += editor;
        bareSum += reference;
        ratios.push_back(editor / reference);
    }
    if (ratios.empty())
        return;
    std::sort(ratios.begin(), ratios.end());
    const double n = double(ratios.size());
    state.counters["editor_ms"] = 1000 * editorSum / n;
    state.counters["bare_ms"] = 1000 * bareSum / n;
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.counters["ratio_max"] = ratios.back();
}
BENCHMARK(BM_FirstFrameBesideBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], ChildFlag) == 0)
            return i + 1 < argc && std::strcmp(argv[i + 1], "first-frame") == 0 ? FirstFrameChild(argc, argv)
                                                                                : Child(argc, argv);
    // QProcess needs an application object; the parent shows no window.
    int qargc = 1;
    QCoreApplication app(qargc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
