#pragma once
// The operation lock's password: up to four printable ASCII characters,
// letters in upper case, sent as the four bytes the unit compares (a shorter
// password padded with zero bytes, as the unit pads it).
#include "dialogs/WindowHosts.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

inline constexpr int LockPasswordLength = 4;

// The four bytes to send, or nothing when the text is not minLength to four
// printable ASCII characters. Letters become upper case.
[[nodiscard]] std::optional<std::string> LockPasswordFromText(const QString& text,
                                                              int minLength = LockPasswordLength);
// A unit may hold a password of one to four bytes; the unlock box takes them all.
inline constexpr int UnlockPasswordMinLength = 1;

// The password the lock-setup dialog suggests: KQS_LOCK_PASSWORD when it is a
// valid password, else the unit's own default.
[[nodiscard]] QString DefaultLockPassword();

inline constexpr const char* FactoryLockPassword = "9071";
inline constexpr const char* PasswordErrorText = "Password Error!!";
inline constexpr const char* CheckTimeOutText = "Check Time Out!";
// Why an entry was refused, in the language in force.
[[nodiscard]] QString PasswordFormText(int minLength = LockPasswordLength);
// The lock setup's two entries differ.
[[nodiscard]] QString PasswordMismatchText();

class LCmd;

// What the lock dialogs need of the main window; unset entries do nothing.
struct LockDialogHost : UnitCommandHost {
    // Enables the main window's tmDisconnect.
    std::function<void()> EnableDisconnect;
    // Holds the level requests (true) so that nothing queues ahead of a
    // lock command, and lets them go again (false).
    std::function<void(bool hold)> HoldLevels;
    // Whether a command of this code still waits in the link's queue: its
    // answer, and the deadline for it, come only once it has left.
    std::function<bool(std::uint8_t code)> Queued;
    // A message to the operator (information icon when info is set).
    std::function<void(const QString& text, bool info)> Message;
};

// The standard message: the editor's own message window through the
// presenter, titled like the application, with the information sign when
// info is set and none otherwise.
void ShowLockMessage(const QString& text, bool info);

class QLineEdit;
class QWidget;
// The masked four-character box both dialogs use: letters become upper
// case as they are typed; Enter runs onEnter.
QLineEdit* NewLockPasswordBox(QWidget* parent, std::function<void()> onEnter);
