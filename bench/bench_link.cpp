// Frames through a link and its parser, and the time from a reply's last
// byte reaching the link to its delivery on the main thread.
#include "link/FrameAssembler.h"
#include "link/LUsbProc.h"
#include "link/LinkMessages.h"
#include "platform/WindowBridge.h"
#include "support/TestApp.h"
#include "support/UnitFrames.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace {


QCoreApplication& App() {
    return TestApp(TestAppKind::Core, "bench_link");
}

Bytes Reply(std::uint8_t code, std::size_t payload) {
    Bytes data(payload);
    for (std::size_t i = 0; i < payload; ++i)
        data[i] = static_cast<std::uint8_t>(i * 13);
    return UnitReply(code, data);
}

void BM_ParserFrames(benchmark::State& state) {
    const Bytes block = Reply(36, 51);
    Bytes stream;
    for (int i = 0; i < 64; ++i)
        stream.insert(stream.end(), block.begin(), block.end());
    FrameAssembler parser;
    std::int64_t frames = 0;
    for (auto _ : state) {
        for (auto b : stream)
            parser.Push(b, [&](const Bytes& f) {
                ++frames;
                benchmark::DoNotOptimize(f.data());
            });
    }
    state.SetItemsProcessed(frames);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ParserFrames);

// One frame out, its reply back through OnReceive, delivered to the main
// thread; the next frame goes when the last one is delivered.
void BM_LinkRoundTrip(benchmark::State& state) {
    (void)App();
    const auto payload = static_cast<std::size_t>(state.range(0));
    const Bytes reply = Reply(payload == 0 ? 18 : 36, payload);
    std::atomic<std::int64_t> lastByteAt{0};
    std::int64_t delivered = 0;
    double latencyNs = 0;
    WindowBridge bridge([&](const LinkMessage& m) {
        if (m.Msg != WM_LINK_FRAME)
            return;
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        latencyNs += static_cast<double>(now - lastByteAt.load());
        ++delivered;
    });
    LUsbProc* linkPtr = nullptr;
    LUsbProc link(bridge, [&](const std::uint8_t*, std::size_t) {
        lastByteAt = std::chrono::steady_clock::now().time_since_epoch().count();
        linkPtr->OnReceive(reply.data(), reply.size());
    });
    linkPtr = &link;
    link.SetTimeout(5000);
    if (!link.Open()) {
        state.SkipWithError("link did not open");
        return;
    }
    // A block request wants its block back; a reply without payload names no
    // block, so that case asks with the heartbeat, which any reply answers.
    const Bytes frame = payload == 0 ? LUsbProc::HeartbeatFrame(1)
                                     : Bytes{0x10, 0x02, 0x00, 0x01, 0x02, 0x27, 0x00, 0x10, 0x03, 0x35};
    for (auto _ : state) {
        const auto before = delivered;
        link.PushFrame(frame, true);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (delivered == before || link.Busy()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                state.SkipWithError("the reply did not answer the frame");
                break;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        if (state.error_occurred())
            break;
    }
    link.Close();
    state.SetItemsProcessed(delivered);
    state.counters["delivery_us"] = delivered ? latencyNs / static_cast<double>(delivered) / 1000.0 : 0.0;
}
BENCHMARK(BM_LinkRoundTrip)->Arg(0)->Arg(51)->UseRealTime();

} // namespace
