/*
 * Base for tests that compare what the main window shows with its parameter image and with the
 * commands it sends. SetUp installs a recorder that turns each command into a SentFrame and
 * appends it to sent, in sending order. Tests change image bytes or work the controls, then read
 * the result back through the helpers, which find controls by name. The helpers reach the window
 * through the global fmMain, so they work only after the base SetUp has run.
 */
#pragma once
// The real main window under the offscreen platform, with the frames handed
// to the send routine recorded and the parameter image read as raw words.
#include "support/MainWindowFixture.h"
#include "support/ModalLoops.h"

#include <QStringList>
#include <ostream>
#include <vector>

struct SentFrame {
    int code = 0;
    std::vector<int> payload;
    bool force = false;
    std::vector<std::uint8_t> frame;
    // The packed bytes in frame are left out, so a frame built by Frame(), where they are empty,
    // can equal a recorded one.
    bool operator==(const SentFrame& o) const {
        return code == o.code && payload == o.payload && force == o.force;
    }
};

// Lets a failed comparison print readable values, such as {code 5 [1 2] forced}.
inline std::ostream& operator<<(std::ostream& os, const SentFrame& f) {
    os << "{code " << f.code << " [";
    for (size_t i = 0; i < f.payload.size(); ++i)
        os << (i ? " " : "") << f.payload[i];
    return os << "]" << (f.force ? " forced" : "") << "}";
}

// What the test expects: code, payload and force, packed here independently.
inline SentFrame Frame(int code, std::vector<int> payload, bool force = false) {
    return SentFrame{code, std::move(payload), force, {}};
}

// 16-bit little-endian words of a payload.
inline std::vector<int> Words(std::initializer_list<int> prefixBytes, std::initializer_list<int> words) {
    std::vector<int> out(prefixBytes);
    for (int w : words) {
        out.push_back(w & 0xff);
        out.push_back((w >> 8) & 0xff);
    }
    return out;
}

// Modal windows run in real nested loops; onModal is the operator inside one.
using StripsPresenter = NestedModalPresenter;

class StripsTest : public MainWindowFixture<StripsPresenter> {
protected:
    StripsTest() : MainWindowFixture("test_strips") {}
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Runs before the recorder is installed, so sent starts with what follows the setup.
        StopStartupSearch();
        M().Language = "English";
        M().Session().Conn().DeviceAddress = 1;
        RecordCommands([this](const LCmd& cmd, bool force, bool) {
            SentFrame f;
            f.code = cmd.Code();
            for (std::uint8_t b : cmd.Payload())
                f.payload.push_back(b);
            f.force = force;
            const auto packed = cmd.Pack();
            f.frame.assign(packed.begin(), packed.end());
            sent.push_back(f);
        });
    }
    static TfmMain& M() { return *fmMain; }
    static LUnitControl& Model() { return *fmMain->UnitControl; }
    template <class T> static T& C(const QString& name) {
        // A missing control is recorded as a failure and then thrown, because a reference cannot
        // be null and ASSERT_NE needs a void function.
        T* c = fmMain->Find<T>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        if (!c)
            throw std::runtime_error(name.toStdString());
        return *c;
    }
    // The result is unsigned, 0 to 65535: after SetWord(offset, -1) it reads 65535. Both offset
    // and offset + 1 must lie inside the image.
    static int Word(int offset) {
        const auto b = fmMain->UnitControl->Image().Bytes();
        return b[offset] | (b[offset + 1] << 8);
    }
    // Changes the image alone; no control is updated and no command is sent from here.
    static void SetWord(int offset, int value) {
        auto b = fmMain->UnitControl->Image().Bytes();
        b[offset] = std::uint8_t(value & 0xff);
        b[offset + 1] = std::uint8_t((value >> 8) & 0xff);
    }
    static void SetByte(int offset, int value) {
        fmMain->UnitControl->Image().Bytes()[offset] = std::uint8_t(value);
    }
    static QString Text(const QString& name) {
        // The casts are tried in order and the first that fits supplies the text. A missing name
        // fails all three and ends in the failure below.
        QObject* o = fmMain->FindObject(name);
        if (auto* b = qobject_cast<LValueBox*>(o))
            return b->Text();
        if (auto* l = qobject_cast<LLabel*>(o))
            return l->Caption();
        if (auto* c = qobject_cast<LControlBase*>(o))
            return c->Caption();
        ADD_FAILURE() << "no text control " << name.toStdString();
        return {};
    }
    static int Pos(const QString& name) {
        QObject* o = fmMain->FindObject(name);
        if (auto* s = qobject_cast<LSlider*>(o))
            return s->Position();
        if (auto* u = qobject_cast<LUpDown*>(o))
            return u->Position();
        ADD_FAILURE() << "no slider " << name.toStdString();
        // The failure above does not stop the test, so the caller still gets a number.
        return -9999;
    }
    static bool Down(const QString& name) { return C<LBmpButton>(name).Down(); }
    // The frames of one code.
    std::vector<SentFrame> Sent(int code) const {
        std::vector<SentFrame> out;
        for (const SentFrame& f : sent)
            if (f.code == code)
                out.push_back(f);
        return out;
    }
    // Grows through the whole test; GoogleTest builds a new fixture object for each test, so each
    // starts empty.
    std::vector<SentFrame> sent;
};
