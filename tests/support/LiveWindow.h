#pragma once
// The real main window connected over loopback TCP to the simulated unit,
// with every modal window run in a real nested loop: the fixture of the
// tests where input meets a modal window or a lost link. The end state is
// read three ways: the controls, the model's image and the frames the unit
// received.
#include "support/EventWait.h"
#include "support/ModalLoops.h"
#include "support/SimTransports.h"
#include "support/SimUnit.h"

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <vector>

// The network link to a unit on loopback, through the whole handshake and fill.
bool ConnectOverLoopback(SimTcpServer& server, int ms = 20000);
bool ConnectOverLoopback(quint16 port, int ms = 20000);

class LiveWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The network link to the unit, through the whole handshake and fill.
    bool Connect() { return ConnectOverLoopback(server); }
    // The serial link, on a pseudo-terminal the unit hangs up when its link drops.
    bool ConnectSerial();
    // The connection as the operator makes it from the connect dialog's
    // search (the unit's network address is known): for a dialog's script.
    bool SearchAgain();
    // Lets queued frames reach the unit and its replies come back.
    void Settle();
    // The model's image bytes at [offset, offset + count).
    static std::vector<std::uint8_t> ModelBytes(int offset, int count);
    // The same bytes of the unit's image.
    std::vector<std::uint8_t> UnitBytes(int offset, int count) const;
    // The payloads of the frames of one code the unit received, oldest first.
    std::vector<SimBytes> Received(std::uint8_t code) const;

    NestedModalPresenter presenter;
    SimUnit unit;
    SimTcpServer server{unit};
    SimPty pty{unit};
};
