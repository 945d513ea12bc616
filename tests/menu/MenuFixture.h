#pragma once
// The real main window with its secondary windows (mainframe fixture), plus
// a recorder of every command the send routine is handed.
#include "mainframe/MainFixture.h"
#include "protocol/LCmd.h"

#include <QTimer>
#include <ostream>
#include <vector>

inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

struct SentCommand {
    int code;
    ByteSeq payload;
    bool force;
    bool framed;
};

class MenuTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        StopStartupSearch();
        RecordCommands([this](const LCmd& c, bool force, bool framed) {
            sent.push_back({c.Code(), c.Payload(), force, framed});
        });
    }
    // What the operator reads on a control, whatever its class.
    static QString CaptionOf(QObject* o) {
        if (auto* l = qobject_cast<LLabel*>(o))
            return l->Caption();
        if (auto* b = qobject_cast<LControlBase*>(o))
            return b->Caption();
        if (auto* m = qobject_cast<LMenuItem*>(o))
            return m->Caption();
        return "<no caption>";
    }
    QString Caption(const QString& name) const { return CaptionOf(fmMain->FindObject(name)); }
    void Choose(const char* item) {
        auto* m = fmMain->Find<LMenuItem>(item);
        ASSERT_NE(m, nullptr) << item;
        m->Click();
    }
    void SetLanguage(const char* item) { Choose(item); }
    std::vector<SentCommand> sent;
};
