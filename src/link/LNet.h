#pragma once

#include "link/LUsb.h"

// The network link's lower half: LUsb in every rule, with the network writer.
class LNet : public LUsb {
public:
    using LUsb::LUsb;
};
