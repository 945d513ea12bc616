#pragma once
// The address at which the editor looks for the unit.
#include "dialogs/LIpAddressDialog.h"

class TfmNetworkSetup : public LIpAddressDialog {
    Q_OBJECT
public:
    explicit TfmNetworkSetup(QWidget* parent = nullptr);

    // Stores the address in the main window (TfmMain.AssignUnitIp).
    std::function<void(std::uint32_t)> AssignUnitIp;

    // The main window's unit address as dotted text.
    [[nodiscard]] QString UnitIpText() const;
    // Fills the boxes from the main window's address and points the socket
    // client at it.
    void ApplyUnitIp();

protected:
    bool TakeAddress(std::uint32_t ip) override;
};

inline TfmNetworkSetup* fmNetworkSetup = nullptr;
