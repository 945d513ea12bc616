/*
 * Formats a frequency index as text; the unit is chosen before rounding, so 999.96 Hz would read
 * 1000.0Hz.
 */
#include "dialogs/EffectTexts.h"

#include "protocol/Constants.h"

QString FreqIndexText(int index, bool blankBeforeKHz, bool blankBeforeHz) {
    const float f = static_cast<float>(IndexToFreq(index));
    if (f >= 1000.0f)
        return QString::asprintf(blankBeforeKHz ? " %4.2fKHz" : "%4.2fKHz", f * 0.001);
    return QString::asprintf(blankBeforeHz ? " %4.1fHz" : "%4.1fHz", double(f));
}
