/*
 * Takes an IPv4 address typed as four octets and hands it to the main window through the Host
 * callbacks. The address travels as one 32-bit number with the first octet in the top byte:
 * FormShow splits the unit's address over the boxes, and BoxesIp packs them again on OK. In manual
 * mode OK clamps the boxes, reads them, asks Acceptable, points the socket and then calls
 * TakeAddress. An empty box, an unacceptable address or a refusal by TakeAddress leaves the dialog
 * open.
 */
#include "dialogs/LIpAddressDialog.h"

#include "dialogs/DialogBuild.h"
#include "dialogs/LConfirmWindow.h"
#include "platform/Controls.h"
#include "platform/ControlsPresenter.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {
QString IncompleteText() {
    return LSecondaryWindow::OwnText("Please fill in all four numbers of the address.",
                                     "请填写IP位址的全部四个数字。");
}
QString UnusableText() {
    return LSecondaryWindow::OwnText("This address cannot be given to the unit.", "此IP位址不能设定给机台。");
}
} // namespace

QString IpText(std::uint32_t ip) {
    return QString::asprintf("%u.%u.%u.%u", (ip >> 24) & 0xFF, (ip >> 16) & 0xFF, (ip >> 8) & 0xFF,
                             ip & 0xFF);
}

LIpAddressDialog::LIpAddressDialog(const QString& name, const QString& captionId, QWidget* parent)
    : LSecondaryWindow(name, parent), FCaptionId(captionId) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(402, 165);
    gbIpSetting = new QGroupBox(this);
    gbIpSetting->setObjectName("gbIpSetting");
    gbIpSetting->setGeometry(12, 10, 378, 100);
    lTitle = new LLabel(gbIpSetting);
    lTitle->setObjectName("lTitle");
    lTitle->setGeometry(12, 40, 100, 24);
    // The pattern accepts an empty box and values up to 999. Range is therefore enforced
    // elsewhere, by edIp1Exit and the clamp in BoxesIp.
    auto* validator = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), this);
    for (int k = 0; k < 4; ++k) {
        auto* ed = new QLineEdit(gbIpSetting);
        ed->setObjectName(QString("edIp%1").arg(k + 1));
        ed->setGeometry(118 + k * 62, 40, 46, 24);
        ed->setAlignment(Qt::AlignCenter);
        ed->setMaxLength(3);
        ed->setValidator(validator);
        ed->installEventFilter(this);
        edIp[static_cast<std::size_t>(k)] = ed;
        if (k < 3) {
            auto* dot = new LLabel(gbIpSetting);
            dot->setObjectName(QString("Label%1").arg(k + 1));
            dot->SetCaption(".");
            dot->setGeometry(166 + k * 62, 40, 12, 24);
            dot->setAlignment(Qt::AlignCenter);
            Dots[static_cast<std::size_t>(k)] = dot;
        }
    }
    rbManualSetting = new QRadioButton(gbIpSetting);
    rbManualSetting->setObjectName("rbManualSetting");
    // Both radio buttons share a parent, so Qt keeps at most one checked. Starting on manual makes
    // btnOKClick read the boxes.
    rbManualSetting->setChecked(true);
    rbManualSetting->setVisible(false);
    rbAutoSetting = new QRadioButton(gbIpSetting);
    rbAutoSetting->setObjectName("rbAutoSetting");
    rbAutoSetting->setVisible(false);
    // clicked is not emitted by setChecked, so checking a button from code does not change whether
    // the boxes are enabled.
    connect(rbManualSetting, &QRadioButton::clicked, this, [this] { rbManualSettingClick(); });
    connect(rbAutoSetting, &QRadioButton::clicked, this, [this] { rbAutoSettingClick(); });
    btnOK = MakeButton(this, "btnOK", QString(), QRect(290, 122, 100, 30));
    btnOK->OnClick = [this](QObject*) { btnOKClick(); };
}

void LIpAddressDialog::FormShow() {
    // The boxes are refilled on every showing, which discards edits left from a cancelled one.
    // Without GetUnitIp they show 0.0.0.0.
    FillBoxes(Host.GetUnitIp ? Host.GetUnitIp() : 0);
    setWindowTitle(Sid(FCaptionId));
    rbManualSetting->setText(Sid("SID_MANU_NETWORK"));
    rbAutoSetting->setText(Sid("SID_AUTO_NETWORK"));
    lTitle->SetCaption(Sid("SID_IP_ADDRESS"));
    btnOK->SetCaption(Sid("SID_EXIT_OK"));
}

void LIpAddressDialog::FillBoxes(std::uint32_t ip) {
    for (int k = 0; k < 4; ++k)
        edIp[static_cast<std::size_t>(k)]->setText(QString::number((ip >> (24 - 8 * k)) & 0xFF));
}

std::optional<std::uint32_t> LIpAddressDialog::BoxesIp() const {
    std::uint32_t ip = 0;
    for (QLineEdit* ed : edIp) {
        bool ok = false;
        const int v = ed->text().toInt(&ok);
        // toInt fails on empty text, so one empty box makes the whole address missing instead of
        // counting as 0.
        if (!ok)
            return std::nullopt;
        // Earlier octets move up a byte as each new one enters at the bottom: 192 then 168 gives
        // 0xC0A8. The clamp keeps an octet within its 8 bits, so it cannot spill into the one
        // before it.
        ip = (ip << 8) | static_cast<std::uint32_t>(std::clamp(v, 0, 255));
    }
    return ip;
}

void LIpAddressDialog::SetBoxesEditable(bool editable) {
    for (QLineEdit* ed : edIp) {
        ed->setEnabled(editable);
        QPalette p = ed->palette();
        // The normal colour comes from the dialog's palette, because the box's own palette may
        // still hold the grey set by an earlier call.
        p.setColor(QPalette::Base, editable ? palette().color(QPalette::Base) : QColor(Qt::lightGray));
        ed->setPalette(p);
    }
}

void LIpAddressDialog::edIp1Exit(QLineEdit* box) {
    bool ok = false;
    const int v = box->text().toInt(&ok);
    // Three digits can reach 999, so 300 becomes 255. An empty box fails the conversion and stays
    // empty, which lets btnOKClick report it.
    if (ok && v >= 256) {
        box->setText("255");
        box->selectAll();
    }
}

void LIpAddressDialog::rbManualSettingClick() {
    SetBoxesEditable(true);
}
void LIpAddressDialog::rbAutoSettingClick() {
    SetBoxesEditable(false);
}

// Only observes the boxes: every path returns false, so the line edit still handles the event
// itself.
bool LIpAddressDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
        // After the line edit has placed its cursor.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
        break;
    case QEvent::FocusOut:
        edIp1Exit(box);
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter does not move the focus out of a line edit, so the FocusOut clamp would not run
        // for it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            edIp1Exit(box);
        break;
    }
    default:
        break;
    }
    return false;
}

void LIpAddressDialog::Message(const QString& text) {
    // The host's message display takes precedence; the modal window below is the fallback when
    // none is set.
    if (Host.Message) {
        Host.Message(text, true);
        return;
    }
    LMessageWindow box("IpMessage", Sid("SID_INFO_TITLE"), text, LConfirmWindow::Sign::Info);
    Presenter().ShowModal(&box);
}

void LIpAddressDialog::btnOKClick() {
    if (!rbManualSetting->isChecked()) {
        done(QDialog::Accepted);
        return;
    }
    // BoxesIp clamps as well, but this pass makes the boxes show the values that are really used.
    for (QLineEdit* ed : edIp)
        edIp1Exit(ed);
    const auto ip = BoxesIp();
    if (!ip) {
        Message(IncompleteText());
        return;
    }
    if (!Acceptable(*ip)) {
        Message(UnusableText());
        return;
    }
    // A live network link to the same address is left alone: pointing the
    // socket at it again would drop the unit that answers there.
    const bool unchanged = Host.GetUnitIp && Host.GetUnitIp() == *ip;
    // Both conditions are needed to skip the socket: if the address is unchanged but no unit is
    // online, PointSocket still runs, so OK can be used to try the same address again.
    const bool live = Host.NetLinkOnline && Host.NetLinkOnline();
    if (!(unchanged && live) && Host.PointSocket)
        Host.PointSocket(IpText(*ip));
    if (!TakeAddress(*ip))
        return;
    if (Host.SetAutoIp)
        Host.SetAutoIp(rbAutoSetting->isChecked());
    done(QDialog::Accepted);
}
