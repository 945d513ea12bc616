#pragma once
// A new network address for the unit itself.
#include "dialogs/LIpAddressDialog.h"
#include "protocol/NetAddress.h"

class TfmChangeIp : public LIpAddressDialog {
    Q_OBJECT
public:
    explicit TfmChangeIp(QWidget* parent = nullptr);

    // Hands the address to the main window (TfmMain.SetUnitIp), which sends
    // it to the unit when it changed.
    std::function<void(std::uint32_t)> SetUnitIp;

protected:
    bool TakeAddress(std::uint32_t ip) override;
    // The main window sends only an address the unit could be reached at
    // again; anything else is refused here, where the operator sees why.
    bool Acceptable(std::uint32_t ip) const override { return IsUsableUnicastIp(ip); }
};

inline TfmChangeIp* fmChangeIp = nullptr;
