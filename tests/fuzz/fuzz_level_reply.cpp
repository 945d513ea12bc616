// Level replies over arbitrary bytes: no read outside the payload, and every
// meter ends on a segment the bar has and a finite level.
#include "protocol/LevelReply.h"

#include <cmath>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto r = DecodeLevelReply(bytes);
    if (size < LevelReply::MinSize) {
        if (r)
            std::abort();
        return 0;
    }
    if (!r)
        std::abort();
    for (const LevelMeterReading& m : r->meters) {
        if (m.position < 0 || m.position > 10 || !std::isfinite(m.dB) || m.value < 0 || m.label.isEmpty())
            std::abort();
    }
    if (r->keyShift.has_value() != (size > LevelReply::KeyShiftByte))
        std::abort();
    return 0;
}
