#pragma once
// What a preset-file load sends, worked out from a parameter image alone
// (the load's own order and payloads, written out byte by byte, not taken
// from the program's code): the expected frames of a load, and the command
// the image gives for each parameter, for comparing with what a unit last
// received.
#include "support/SimUnit.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct LoadFrame {
    std::uint8_t code = 0;
    SimBytes payload;
    // The all-mute commands around the load and the hi-mode switches that
    // pick the bank: not settings of their own.
    bool framing = false;
    // The output bank the unit writes into: 0 A, 1 B (by the hi mode last sent).
    int bank = 0;
};

// The frames the load sends for a file whose body became image (1568 bytes,
// image bytes 1..1559 from the file), in order, from the first all-mute on
// to the last all-mute off. The name command goes out before the input
// blocks are read, so its bytes after the name are still those of the image
// the load started from (previous; image when not given).
std::vector<LoadFrame> PresetLoadFrames(const SimBytes& image, const SimBytes* previous = nullptr);

// The parameter a setting frame names: its code, the channel/band/item bytes
// of its payload and, for the output bank's parameters, the bank. Empty for a
// code that carries no parameter of the image.
std::string ParameterKey(std::uint8_t code, const SimBytes& payload, int bank);

// A frame's payload with what means the same to the unit written one way
// (a mute or link state by its meaning).
SimBytes NormalPayload(std::uint8_t code, const SimBytes& payload);

// Per parameter, the command the image gives for it (normalised).
std::map<std::string, SimBytes> ImageCommands(const SimBytes& image);

// The bank a hi-mode value selects: 1 is bank A, any other bank B.
inline int BankOfHiMode(int hiMode) {
    return hiMode == 1 ? 0 : 1;
}
