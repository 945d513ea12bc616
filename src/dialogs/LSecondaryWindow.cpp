#include "dialogs/LSecondaryWindow.h"

#include "platform/Controls.h"
#include "platform/ControlsPresenter.h"

#include <QPainter>
#include <QShowEvent>

LSecondaryWindow::LSecondaryWindow(const QString& name, QWidget* parent) : QDialog(parent) {
    setObjectName(name);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void LSecondaryWindow::showEvent(QShowEvent* e) {
    if (!e->spontaneous())
        FormShow();
    QDialog::showEvent(e);
    // After the dialog has placed itself: tied first, it would centre on the
    // main window rather than on the screen.
    if (!e->spontaneous())
        TieToOwner(this);
}

void LSecondaryWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::Panel);
    // Where no window manager frames the window, it still reads as a box of
    // its own rather than as part of the panels beneath it.
    p.setPen(QPen(Theme::Border, 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

namespace {

WindowTextHost& TextHost() {
    static WindowTextHost host;
    return host;
}

} // namespace

void LSecondaryWindow::SetTextHost(WindowTextHost host) {
    TextHost() = std::move(host);
}

QString LSecondaryWindow::Sid(const QString& id) {
    return TextHost().GetSidText ? TextHost().GetSidText(id) : id;
}

QString LSecondaryWindow::OwnText(const char* english, const char* chinese) {
    if (!TextHost().IsEnglish || TextHost().IsEnglish())
        return QString::fromUtf8(english);
    return QString::fromUtf8(chinese);
}
