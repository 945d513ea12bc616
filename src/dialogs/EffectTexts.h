#pragma once
// Value-box texts shared by the effect detail windows.
#include <QString>

// A frequency index as a box shows it: "%4.2fKHz" from 1000 Hz, else
// "%4.1fHz"; each form may take one leading blank. The frequency is held in
// single precision, as the boxes always did.
QString FreqIndexText(int index, bool blankBeforeKHz, bool blankBeforeHz);
