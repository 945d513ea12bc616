// From opening the network link to the filled main window, against the
// simulated unit on loopback TCP, beside the sum of the round trips the same
// exchanges take on a bare socket: the wire's own minimum. The ratio is the
// editor's overhead. The window is shown and every connect brings an image
// that differs from the one shown (and from the default) in every EQ band,
// so that the fill has all of its work to do.
#include "dialogs/TfmHidData.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "main/MainApplication.h"
#include "main/MainWindows.h"
#include "main/TfmMain.h"
#include "platform/ControlsPresenter.h"
#include "platform/LClientSocket.h"
#include "protocol/Commands.h"
#include "protocol/Constants.h"
#include "protocol/LUnitControl.h"
#include "protocol/ParamImage.h"
#include "support/EventWait.h"
#include "BenchSupport.h"
#include "support/SimTransports.h"
#include "support/SimUnit.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QTcpSocket>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void App() {
    TestApp(TestAppKind::Program, "bench_connect");
}

// The default image with every EQ band moved, differently for each variant.
SimBytes ChangedImage(int variant) {
    UnitImage image = UnitImage::Default();
    for (int ch = 0; ch < ChannelCount; ++ch) {
        for (int b = 0; b < PeqBandCounts[static_cast<std::size_t>(ch)]; ++b) {
            PeqBand band = image.Band(ch, b);
            const int step = variant % 2 == 0 ? 1 : -1;
            band.gain = static_cast<std::uint16_t>(120 + step * (6 + b % 5));
            band.freq = static_cast<std::uint16_t>(std::min(FreqIndexMax, 40 + 12 * b + 5 * (variant % 2)));
            band.q = static_cast<std::uint8_t>(20 + b % 7 + variant % 2);
            image.SetBand(ch, b, band);
        }
    }
    const auto bytes = image.Bytes();
    return SimBytes(bytes.begin(), bytes.end());
}

// The exchanges of the handshake, in order.
std::vector<std::pair<std::uint8_t, SimBytes>> HandshakeCommands() {
    std::vector<std::pair<std::uint8_t, SimBytes>> c = {{MCS_SCAN, {}},
                                                        {MCS_ASK_IDENTITY, {}},
                                                        {MCS_ASK_STATUS, {}},
                                                        {MCS_ASK_PRESET_FLAGS, {}},
                                                        {MCS_ASK_PRESET, {}}};
    for (std::uint8_t n = 0; n < 16; ++n)
        c.push_back({MCS_ASK_PRESET_NAME, {n}});
    for (std::uint8_t b = 0; b < 32; ++b)
        c.push_back({MCS_ASK_PARAM_BLOCK, {b}});
    return c;
}

// One reply frame off a bare socket.
bool ReadFrame(QTcpSocket& s) {
    QByteArray got;
    while (true) {
        if (s.bytesAvailable() == 0 && !s.waitForReadyRead(2000))
            return false;
        got += s.readAll();
        if (got.size() >= 5 && got.size() >= static_cast<qsizetype>(static_cast<std::uint8_t>(got[4]) + 8))
            return true;
    }
}

// Sum of the round trips, in seconds; negative on failure.
double WireMinimum(quint16 port) {
    QTcpSocket s;
    s.connectToHost("127.0.0.1", port);
    if (!s.waitForConnected(2000))
        return -1;
    s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    double sum = 0;
    for (const auto& [code, payload] : HandshakeCommands()) {
        const SimBytes frame = SimUnit::PackFrame(0, 1, code, payload);
        const auto t0 = Clock::now();
        s.write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
        if (!ReadFrame(s))
            return -1;
        sum += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    s.disconnectFromHost();
    return sum;
}

void BM_ConnectToFilledWindow(benchmark::State& state) {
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
    fmMain->Find<QTimer>("tmStartConnect")->stop();
    fmMain->Session().NetAddress = "127.0.0.1";
    fmMain->Session().NetPort = host.Port();
    fmMain->Session().Conn().UnitIp = 0x7F000001;
    fmMain->show();
    // With 1 the traffic monitor is open and takes a line per frame.
    if (state.range(0) == 1)
        fmHidData->show();
    int variant = 0;
    auto filled = [] {
        return fmMain->Session().Conn().Linked && fmMain->Find<QTimer>("tmInLevelDet")->isActive() &&
               !fmProcess->isVisible();
    };
    double editor = 0, wire = 0;
    for (auto _ : state) {
        sim.SetImage(ChangedImage(variant++));
        fmMain->ActivateNetLink();
        if (!WaitFor([] { return fmMain->Session().Socket()->Connected(); }, 3000)) {
            state.SkipWithError("socket did not connect");
            break;
        }
        fmMain->SetDeviceAddress(DefaultDeviceAddress);
        const auto t0 = Clock::now();
        fmMain->ConnectNet();
        if (!WaitFor(filled, 10000)) {
            fprintf(stderr,
                    "linked %d level %d process %d online %d transfer %d answered %d connecting %d net %d "
                    "iter %d\n",
                    int(fmMain->Session().Conn().Linked), int(fmMain->Find<QTimer>("tmInLevelDet")->isActive()),
                    int(fmProcess->isVisible()), int(fmMain->Session().Conn().Online), int(fmMain->Transfers().State()),
                    int(fmMain->Session().Conn().UnitsAnswered), int(fmMain->Session().Conn().Connecting), (fmMain->Session().OpenLinkKind() == LinkKind::Network),
                    int(state.iterations()));
            state.SkipWithError("handshake did not finish");
            break;
        }
        const double took = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(took);
        editor += took;
        // The connect dialog closes itself 100 ms after the unit identified
        // itself, unless by then the flag below says the link is gone: it
        // then takes down whatever link is open. An operator's disconnect
        // comes later than that; an iteration here is shorter, so the close
        // runs out first, or it ends the next iteration's handshake.
        WaitFor([] { return !fmNetwork->tmConnect->Enabled(); }, 2000);
        fmMain->Disconnect();
        fmNetwork->ConnectedFlag = 0;
        WaitFor([&] { return host.ClientCount() == 0; }, 2000);
        const double w = WireMinimum(host.Port());
        if (w < 0) {
            state.SkipWithError("bare socket exchange failed");
            break;
        }
        wire += w;
        WaitFor([&] { return host.ClientCount() == 0; }, 2000);
    }
    // The fill alone, for comparison.
    const auto f0 = Clock::now();
    fmMain->ApplyUnitParameters();
    const double fill = std::chrono::duration<double>(Clock::now() - f0).count();
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && wire > 0) {
        state.counters["exchanges"] = static_cast<double>(HandshakeCommands().size());
        state.counters["editor_ms"] = 1000 * editor / n;
        state.counters["wire_ms"] = 1000 * wire / n;
        state.counters["overhead_ratio"] = editor / wire;
        state.counters["fill_ms"] = 1000 * fill;
    }
    DestroyWindows();
    SetPresenter(nullptr);
}
BENCHMARK(BM_ConnectToFilledWindow)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The fill from the parameter image alone, as the end of a connection runs
// it, into the shown window, each time from an image unlike the last.
void BM_FillFromImage(benchmark::State& state) {
    App();
    OpenPresenter presenter;
    SetPresenter(&presenter);
    CreateWindows();
    fmMain->Find<QTimer>("tmStartConnect")->stop();
    fmMain->show();
    const SimBytes images[2] = {ChangedImage(0), ChangedImage(1)};
    int variant = 0;
    for (auto _ : state) {
        const SimBytes& next = images[variant++ % 2];
        fmMain->UnitControl->Image() = UnitImage(next);
        fmMain->ApplyUnitParameters();
        // Through to the frame the operator sees.
        fmMain->repaint();
    }
    DestroyWindows();
    SetPresenter(nullptr);
}
BENCHMARK(BM_FillFromImage)->Unit(benchmark::kMillisecond);

} // namespace
