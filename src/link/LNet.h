#pragma once

#include "link/LUsb.h"

// The network link's lower half: LUsb in every rule, with the network writer.
// The socket lives on the main thread, so the next frame after a reply is
// written there at once, sparing the worker's hand-over and its wake-up.
class LNet : public LUsb {
public:
    using LUsb::LUsb;
    static constexpr bool WritesOnOwnerThread = true;
};
