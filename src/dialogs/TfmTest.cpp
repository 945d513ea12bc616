/*
 * Builds a small fixed-size window with four exclusive radio buttons and a list of sine
 * frequencies, and sends a choice to the unit as soon as it is made. Both controls end in Send,
 * which reads the frequency list itself, so each command carries the mode and a frequency index
 * together. The host functions in Unit must be set before anything goes out; until then the
 * controls work but send nothing.
 */
#include "dialogs/TfmTest.h"

#include "dialogs/DialogBuild.h"
#include "protocol/Commands.h"

#include <QButtonGroup>
#include <QRadioButton>

// The row index, not the text, goes into the command, so the order matters: 20Hz is 0, 1KHz is 17,
// 20KHz is 30.
const QStringList& TfmTest::SineFrequencies() {
    static const QStringList items = {"20Hz",    "25Hz",    "31.5Hz", "40Hz",  "50Hz",    "63Hz",   "80Hz",
                                      "100Hz",   "125Hz",   "160Hz",  "200Hz", "250Hz",   "315Hz",  "400Hz",
                                      "500Hz",   "630Hz",   "800Hz",  "1KHz",  "1.25KHz", "1.6KHz", "2KHz",
                                      "2.5KHz",  "3.15KHz", "4KHz",   "5KHz",  "6.3KHz",  "8KHz",   "10KHz",
                                      "12.5KHz", "16KHz",   "20KHz"};
    return items;
}

TfmTest::TfmTest(QWidget* parent) : LSecondaryWindow("fmTest", parent) {
    setWindowTitle("Input Signal Select");
    setFixedSize(282, 208);
    auto* g = MakeGroup(this, "rzgTest", QString(), QRect(10, 10, 262, 146));
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    const char* const names[] = {"rbAnalogIn", "rbPinkNoise", "rbWhiteNoise", "rbSineWave"};
    const char* const captions[] = {"Analog Input", "Pink Noise", "White Noise", "Sine Wave"};
    QRadioButton** radios[] = {&rbAnalogIn, &rbPinkNoise, &rbWhiteNoise, &rbSineWave};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(captions[i], g);
        r->setObjectName(names[i]);
        // The tag is the mode number that the click handler sends: 0 for the analog input up to 3
        // for the sine wave.
        SetControlTag(r, i);
        r->setGeometry(16, 12 + i * 32, 120, 24);
        group->addButton(r, i);
        *radios[i] = r;
        // Only a change of the checked button counts as its click.
        connect(r, &QRadioButton::toggled, this, [this, r](bool on) {
            if (on)
                rbAnalogInClick(r);
        });
    }
    {
        // The toggled handler is already connected, so the initial check is made silently;
        // cbSineFreq, which a send reads, does not exist yet.
        const QSignalBlocker block(rbAnalogIn);
        rbAnalogIn->setChecked(true);
    }
    cbSineFreq = new LComboBox(g);
    cbSineFreq->setObjectName("cbSineFreq");
    // No typing: typed text would leave no item to send.
    cbSineFreq->setEditable(false);
    cbSineFreq->SetItems(SineFrequencies());
    cbSineFreq->SetItemIndex(0);
    cbSineFreq->setGeometry(146, 108, 104, 26);
    cbSineFreq->OnChange = [this](QObject* s) { cbSineFreqSelect(s); };
    bnExit = MakeButton(this, "bnExit", "OK", QRect(182, 166, 90, 32));
    bnExit->OnClick = [this](QObject* s) { bnExitClick(s); };
}

void TfmTest::Send(int mode) {
    if (!Unit.CanSend())
        return;
    // A negative index, meaning no selection, is sent as 0, the first frequency.
    const int index = std::max(0, cbSineFreq->ItemIndex());
    Unit.SendCommand(
        CM_MCS_WORK_MODE(std::uint8_t(Unit.GetDeviceAddress()), std::uint8_t(mode), std::uint8_t(index)),
        true);
}

void TfmTest::rbAnalogInClick(QObject* Sender) {
    auto* r = qobject_cast<QRadioButton*>(Sender);
    if (!r)
        return;
    Send(ControlTag(r));
}

void TfmTest::cbSineFreqSelect(QObject*) {
    // Checking it when it was not checked sends mode 3 first, as its click.
    rbSineWave->setChecked(true);
    // With the sine button already checked, setChecked emits nothing, so this send is the one that
    // carries the new frequency.
    Send(3);
}

void TfmTest::bnExitClick(QObject*) {
    done(QDialog::Accepted);
}
