#pragma once
// File choosers and the information window, behind one seam so that tests
// choose files and read messages without a window.
#include <QString>

class QWidget;

// The editor keeps no configuration: called once at start-up, before any
// file dialog, so that the dialogs keep none either.
void KeepNoDialogSettings();

class LFilePresenter {
public:
    virtual ~LFilePresenter() = default;
    // The chosen file, or an empty text when cancelled.
    virtual QString OpenFile(const QString& filter) = 0;
    // Starts with initialName; asks before replacing a file.
    virtual QString SaveFile(const QString& filter, const QString& initialName) = 0;
    virtual QString ChooseFolder() = 0;
    // The message window, modal until OK.
    virtual void ShowMessage(const QString& text) = 0;
};

// The standard dialogs.
class LDialogFilePresenter : public LFilePresenter {
public:
    explicit LDialogFilePresenter(QWidget* parent = nullptr) : parent_(parent) {}
    QString OpenFile(const QString& filter) override;
    QString SaveFile(const QString& filter, const QString& initialName) override;
    QString ChooseFolder() override;
    void ShowMessage(const QString& text) override;

private:
    QWidget* parent_;
};
