#pragma once
// Base of the secondary windows: created once, hidden, at start-up; each
// takes its texts from the main window's tables when it is shown.
#include "dialogs/WindowHosts.h"

#include <QDialog>

class LSecondaryWindow : public QDialog {
    Q_OBJECT
public:
    LSecondaryWindow(const QString& name, QWidget* parent = nullptr);
    // Runs on every showing, before the window appears.
    virtual void FormShow() {}

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    static QString Sid(const QString& id);

public:
    // A message of our own that the text tables do not hold: English while
    // the language is English (or no main window exists), else Chinese.
    static QString OwnText(const char* english, const char* chinese);
    // The main window's text tables; cleared, a window shows its text ids.
    static void SetTextHost(WindowTextHost host);
};
