#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// What the editor needs from a HID report descriptor: the report sizes as the
// device's capabilities give them (the report id byte included, as hidraw
// writes and reads take it) and whether the reports carry an id.
struct HidReportSizes {
    // Used when the descriptor cannot be read or declares no such report:
    // one id byte and the 64 data bytes of a full-speed interrupt report.
    static constexpr std::size_t FallbackLength = 65;

    std::size_t InputLength = FallbackLength;
    std::size_t OutputLength = FallbackLength;
    bool NumberedReports = false;

    // The largest report of each kind over all report ids. Malformed or cut
    // descriptors give what was understood up to the fault, else the fallback.
    [[nodiscard]] static HidReportSizes Parse(std::span<const std::uint8_t> descriptor);
};
