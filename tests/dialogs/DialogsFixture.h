#pragma once
// The real main window with every secondary window, offscreen; each command
// handed to the send routine is recorded, modal windows go to a recorder.
#include "support/MainWindowFixture.h"

#include <QStringList>
#include <vector>

struct SentCommand {
    std::uint8_t address;
    std::uint8_t code;
    ByteSeq payload;
    bool force;
    bool framed;
};

struct DialogPresenter : LPresenter {
    QStringList modal;
    int ShowModal(QWidget* w) override {
        modal << w->objectName();
        return 0;
    }
    void Show(QWidget* w) override { modal << w->objectName(); }
};

class DialogsTest : public MainWindowFixture<DialogPresenter> {
protected:
    DialogsTest() : MainWindowFixture("test_dialogs") {}
    void SetUp() override {
        MainWindowFixture::SetUp();
        StopStartupSearch();
        fmMain->Session().Conn().DeviceAddress = 1;
        RecordCommands([this](const LCmd& c, bool force, bool framed) {
            sent.push_back({c.Address(), c.Code(), c.Payload(), force, framed});
        });
    }
    // Shows a window without a modal loop, so that its show handler runs.
    static void ShowOnce(QWidget* w) {
        w->show();
        QApplication::processEvents();
        w->hide();
    }
    void SetLanguage(const char* language) { fmMain->Language = language; }

    std::vector<SentCommand> sent;
};
