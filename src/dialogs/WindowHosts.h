#pragma once
// What the secondary windows need of the main window: one narrow host per
// need, which the main window fills in when it wires its windows. An unset
// entry does nothing, as a window built alone in a test needs.
#include <QString>

#include <cstdint>
#include <functional>

class LCmd;

// The main window's text tables, for every secondary window.
struct WindowTextHost {
    std::function<QString(const QString& id)> GetSidText;
    std::function<bool()> IsEnglish;
};

// The windows that write to the unit themselves: the echo's feedback
// filters, the reverb's inner coefficients, the test generator, the
// exciter and enhancer bands, the lock dialogs.
struct UnitCommandHost {
    // The send routine, framed.
    std::function<void(const LCmd& cmd, bool force)> SendCommand;
    std::function<int()> GetDeviceAddress;
    bool CanSend() const { return SendCommand && GetDeviceAddress; }
};

// The compressor window's moves, stored and sent by the main window.
struct CompWindowHost {
    std::function<void(int channel, int which, int value)> SetCompParam;
};

// The exciter window's bands and switch, stored in the model.
struct ExciterWindowHost {
    std::function<void(std::uint8_t channel, std::uint8_t gain, std::uint16_t freq, std::uint8_t band)>
        SetExciterValues;
    std::function<void(int channel, std::uint8_t on)> SetExciterOn;
};

// The enhancer window's bands and mode, stored in the model.
struct BbeWindowHost {
    std::function<void(std::uint8_t gain, std::uint16_t freq, std::uint8_t band)> SetBbeValues;
    std::function<void(int mode)> SetBbeMode;
};

// The exit question: whether the close goes ahead, and the close itself.
struct ExitWindowHost {
    std::function<void(std::uint8_t confirmed)> SetExitConfirmed;
    std::function<void()> CloseMain;
};

// The factory-reset question.
struct FactoryWindowHost {
    std::function<bool()> IsOnline;
    std::function<void()> StartFactoryReset;
};

// The microphone-copy question.
struct MicSelectWindowHost {
    // Copies from the source microphone by the mode and reloads the window
    // from the model.
    std::function<void(int sourceMic, int mode)> ApplyMicABMode;
    // Shows microphone A's page.
    std::function<void()> ShowMicAPage;
    // Releases the main window's link button again.
    std::function<void()> ReleaseMicLink;
};

// The EQ reset question.
struct PeqResetWindowHost {
    std::function<void(int channel)> ResetChannelPeq;
};
