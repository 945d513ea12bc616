#pragma once
// The layout and handlers shared by the two network address dialogs: four
// octet boxes, hidden manual/auto radio buttons and OK.
#include "dialogs/LSecondaryWindow.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class LBmpButton;
class LLabel;
class QGroupBox;
class QLineEdit;
class QRadioButton;

// What the dialogs need of the main window; unset entries do nothing.
struct IpDialogHost {
    std::function<std::uint32_t()> GetUnitIp;
    // Socket client: inactive, address, active.
    std::function<void(const QString& address)> PointSocket;
    // True while a unit is online over the network link.
    std::function<bool()> NetLinkOnline;
    std::function<void(bool)> SetAutoIp;
    std::function<void(const QString& text, bool info)> Message;
};

// "%d.%d.%d.%d", first octet from the top byte.
[[nodiscard]] QString IpText(std::uint32_t ip);

class LIpAddressDialog : public LSecondaryWindow {
    Q_OBJECT
public:
    LIpAddressDialog(const QString& name, const QString& captionId, QWidget* parent = nullptr);

    IpDialogHost Host;

    void FormShow() override;
    void btnOKClick();
    // The shared box handlers.
    void edIp1Exit(QLineEdit* box);
    void rbManualSettingClick();
    void rbAutoSettingClick();

    // The four boxes from an address, octet 1 from the top byte.
    void FillBoxes(std::uint32_t ip);
    // The address in the boxes, or nothing when a box is empty.
    [[nodiscard]] std::optional<std::uint32_t> BoxesIp() const;
    void SetBoxesEditable(bool editable);

    QGroupBox* gbIpSetting = nullptr;
    LLabel* lTitle = nullptr;
    std::array<QLineEdit*, 4> edIp{};
    std::array<LLabel*, 3> Dots{};
    QRadioButton* rbManualSetting = nullptr;
    QRadioButton* rbAutoSetting = nullptr;
    LBmpButton* btnOK = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // What OK does with a good address after the socket was pointed at it;
    // false refuses it (the dialog stays open).
    virtual bool TakeAddress(std::uint32_t ip) = 0;
    // Whether the address may be handed on at all.
    virtual bool Acceptable(std::uint32_t) const { return true; }
    void Message(const QString& text);

private:
    QString FCaptionId;
};
