#pragma once
#include <functional>

// Spins the event loop until pred holds or ms have passed; returns pred().
bool WaitFor(const std::function<bool()>& pred, int ms = 20000);
