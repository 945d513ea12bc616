// Start-up: from starting the process to the main window's first frame under
// the offscreen platform, the main window's construction alone, and the
// resident memory once every window exists. Each run is a fresh process
// (this program started again in its child role), walking the steps of the
// editor's own entry.
#include "BenchSupport.h"
#include "main/LSingleInstance.h"
#include "main/LSplash.h"
#include "main/MainApplication.h"
#include "main/MainWindows.h"
#include "main/TfmMain.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* ChildFlag = "--startup-child";

// The editor's entry up to its first frame and the secondary windows; prints
// "frame" at the frame, then the main window's construction time in ms and
// the resident memory in kB once every window exists, and ends.
int Child(int argc, char** argv) {
    LApplication app(argc, argv);
    app.setApplicationName("kqs-editor");
    PrepareApplication(app);
    LSingleInstance guard;
    LSplash splash;
    splash.show();
    app.processEvents();
    const auto c0 = Clock::now();
    CreateMainWindow(&guard, &splash);
    const double construct = std::chrono::duration<double, std::milli>(Clock::now() - c0).count();
    bool seen = false;
    ShowMainWindowFirst(&splash, [&] {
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

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], ChildFlag) == 0)
            return Child(argc, argv);
    // QProcess needs an application object; the parent shows no window.
    int qargc = 1;
    QCoreApplication app(qargc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
