/*
 * Hands the address to SetUnitIp if set, returning true either way.
 */
#include "dialogs/TfmChangeIp.h"

TfmChangeIp::TfmChangeIp(QWidget* parent) : LIpAddressDialog("fmChangeIp", "SID_CHANGE_IP", parent) {}

bool TfmChangeIp::TakeAddress(std::uint32_t ip) {
    if (SetUnitIp)
        SetUnitIp(ip);
    return true;
}
