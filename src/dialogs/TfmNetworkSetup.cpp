/*
 * Passes an entered address to AssignUnitIp, and brings the main window's address back into the
 * boxes and the socket client; an unset GetUnitIp reads as address 0.
 */
#include "dialogs/TfmNetworkSetup.h"

TfmNetworkSetup::TfmNetworkSetup(QWidget* parent)
    : LIpAddressDialog("fmNetworkSetup", "SID_LINK_IP", parent) {}

bool TfmNetworkSetup::TakeAddress(std::uint32_t ip) {
    if (AssignUnitIp)
        AssignUnitIp(ip);
    return true;
}

QString TfmNetworkSetup::UnitIpText() const {
    return IpText(Host.GetUnitIp ? Host.GetUnitIp() : 0);
}

void TfmNetworkSetup::ApplyUnitIp() {
    const std::uint32_t ip = Host.GetUnitIp ? Host.GetUnitIp() : 0;
    FillBoxes(ip);
    if (Host.PointSocket)
        Host.PointSocket(IpText(ip));
}
