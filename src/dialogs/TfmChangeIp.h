#pragma once
// A new network address for the unit itself.
#include "dialogs/LIpAddressDialog.h"

class TfmChangeIp : public LIpAddressDialog {
    Q_OBJECT
public:
    explicit TfmChangeIp(QWidget* parent = nullptr);

    // Hands the address to the main window (TfmMain.SetUnitIp), which sends
    // it to the unit when it changed.
    std::function<void(std::uint32_t)> SetUnitIp;

protected:
    bool TakeAddress(std::uint32_t ip) override;
    // No unit may be given the null or the broadcast address: it could not
    // be reached again.
    bool Acceptable(std::uint32_t ip) const override { return ip != 0 && ip != 0xFFFFFFFFu; }
};

inline TfmChangeIp* fmChangeIp = nullptr;
