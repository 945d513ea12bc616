#include "dialogs/TfmProcess.h"

#include "platform/Controls.h"

#include <QCloseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStatusBar>

TfmProcess::TfmProcess(QWidget* parent) : LSecondaryWindow("fmProcess", parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setFixedSize(454, 95);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    // The bar and the status line share one dark panel, framed, so that the
    // line reads as part of the window also where no window manager frames it.
    ProgressBar->setGeometry(18, 16, 418, 26);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    // A groove that stands out from the panel it lies on.
    QPalette groove = ProgressBar->palette();
    groove.setColor(QPalette::Base, Theme::Panel);
    ProgressBar->setPalette(groove);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setGeometry(18, 50, 418, 28);
    UpdateLevel();
}

void TfmProcess::FormShow() {
    setWindowTitle(Sid("SID_PROCESS"));
}

void TfmProcess::SetPosition(int position) {
    ProgressBar->setValue(std::clamp(position, 0, ProgressBar->maximum()));
    UpdateLevel();
}

int TfmProcess::Position() const {
    return ProgressBar->value();
}

void TfmProcess::SetMax(int max) {
    ProgressBar->setRange(0, std::max(max, 1));
    UpdateLevel();
}

int TfmProcess::Max() const {
    return ProgressBar->maximum();
}

void TfmProcess::SetStatusText(const QString& text) {
    StatusBar->showMessage(text);
}

QString TfmProcess::StatusText() const {
    return StatusBar->currentMessage();
}

void TfmProcess::CloseProcess() {
    ShowWanted = false;
    FClosing = true;
    if (isVisible())
        done(QDialog::Accepted);
    hide();
    FClosing = false;
}

void TfmProcess::paintEvent(QPaintEvent* e) {
    LSecondaryWindow::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Theme::Border, 1));
    p.setBrush(Theme::Plot);
    p.drawRoundedRect(QRectF(8.5, 8.5, width() - 17, height() - 17), 4, 4);
}

void TfmProcess::closeEvent(QCloseEvent* e) {
    if (FClosing)
        e->accept();
    else
        e->ignore();
}

void TfmProcess::UpdateLevel() {
    const int max = ProgressBar->maximum();
    const int pos = ProgressBar->value();
    const char* colour = "#2fb8e8";
    if (max > 0 && pos * 10 >= max * 9)
        colour = "#e84a2f";
    else if (max > 0 && pos * 10 >= max * 7)
        colour = "#f2a42c";
    // A style sheet costs a polish of the bar: set only when the colour moves.
    if (colour == FColour)
        return;
    FColour = colour;
    ProgressBar->setStyleSheet(QString("QProgressBar::chunk { background: %1; }").arg(colour));
}
