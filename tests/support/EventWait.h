#pragma once
// The one way the tests and benches wait: the main thread's events run until
// a condition holds.
#include <chrono>
#include <functional>

// Runs the main thread's events until pred holds or the time is up; returns pred().
bool WaitFor(const std::function<bool()>& pred, int ms = 20000);
inline bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
    return WaitFor(pred, static_cast<int>(limit.count()));
}

// Runs the main thread's events for a span: only where a test shows that
// nothing happens in it (a quiet link, a frame that must not come).
void PumpFor(std::chrono::milliseconds span);
