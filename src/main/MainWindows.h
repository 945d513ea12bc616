#pragma once
// The program's windows, each created once in a fixed order and kept until
// the end of the run.
#include "platform/LTimer.h"

#include <QStringList>

#include <functional>

class LSingleInstance;
class LSplash;

// Creates fmMain and then every secondary window, hidden, in order.
void CreateWindows(LSingleInstance* guard = nullptr, LSplash* splash = nullptr);
// Creates fmMain alone; CreateSecondaryWindows follows.
void CreateMainWindow(LSingleInstance* guard = nullptr, LSplash* splash = nullptr);
// Shows fmMain and, once its first frame is out, creates the secondary
// windows; no input reaches the editor before they exist. `firstFrame` runs
// when the frame is out. The start-up connection stays due its interval after
// the showing, as `clock` counts it.
void ShowMainWindowFirst(LSplash* splash, const std::function<void()>& firstFrame = {},
                         TimerClock& clock = TimerClock::System());
// Shows fmMain and waits, input held back, until its first frame is out
// (at most 2 s); whether it came.
bool ShowMainWindowAwaitFrame();
// Creates only the secondary windows (fmMain exists already).
void CreateSecondaryWindows();
// Destroys them all, secondary windows first; the references become null.
void DestroyWindows();
// The references' names in creation order, as the last run made them.
QStringList CreatedWindowNames();
