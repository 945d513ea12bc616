/*
 * Checks, supplies and asks for the operation lock's password. LockPasswordFromText is the one
 * place that decides what a valid password is; DefaultLockPassword runs its candidate through it,
 * and the input box only limits the length and raises the case. A character the box accepts can
 * therefore still be refused later, and the text functions here supply the wording for that.
 */
#include "dialogs/LockPassword.h"

#include "dialogs/LConfirmWindow.h"
#include "dialogs/LSecondaryWindow.h"
#include "platform/ControlsPresenter.h"
#include "protocol/Constants.h"

#include <QByteArray>
#include <QLineEdit>

#include <algorithm>

// The minimum is raised to 1, so an empty text is refused even for a minLength of 0. With
// minLength 1, "ab1" gives the bytes A, B, 1 and zero; with the default minimum of 4 it gives
// nothing.
std::optional<std::string> LockPasswordFromText(const QString& text, int minLength) {
    if (text.size() < std::max(1, minLength) || text.size() > LockPasswordLength)
        return std::nullopt;
    std::string bytes;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Space (0x20) is accepted; control characters, DEL and anything outside ASCII refuse the
        // whole text.
        if (u < 0x20 || u > 0x7e)
            return std::nullopt;
        bytes.push_back(static_cast<char>(u >= 'a' && u <= 'z' ? u - 'a' + 'A' : u));
    }
    // A result always has four bytes, whatever the length typed.
    bytes.resize(LockPasswordLength, '\0');
    return bytes;
}

QString DefaultLockPassword() {
    // An unset variable reads as an empty text, which the length check refuses. The default
    // minimum applies, so a value shorter than four characters also falls back to the built-in
    // password, and the result never carries padding zeros.
    const QString fromEnv = QString::fromLocal8Bit(qgetenv("KQS_LOCK_PASSWORD"));
    if (auto pw = LockPasswordFromText(fromEnv))
        return QString::fromLatin1(pw->data(), static_cast<qsizetype>(pw->size()));
    return QString::fromLatin1(FactoryLockPassword);
}

QString PasswordFormText(int minLength) {
    if (minLength < LockPasswordLength)
        return LSecondaryWindow::OwnText("The password has 1 to 4 characters (letters, digits, signs).",
                                         "密码须为1至4个字符（字母、数字或符号）。");
    return LSecondaryWindow::OwnText("The password has exactly 4 characters (letters, digits, signs).",
                                     "密码须为4个字符（字母、数字或符号）。");
}

QString PasswordMismatchText() {
    return LSecondaryWindow::OwnText("The two entries differ: type the password again.",
                                     "两次输入的密码不一致，请重新输入。");
}

void ShowLockMessage(const QString& text, bool info) {
    LMessageWindow box("LockMessage", QString(ProductTitle) + " " + ProductVersion, text,
                       info ? LConfirmWindow::Sign::Info : LConfirmWindow::Sign::None);
    Presenter().ShowModal(&box);
}

QLineEdit* NewLockPasswordBox(QWidget* parent, std::function<void()> onEnter) {
    auto* ed = new QLineEdit(parent);
    ed->setObjectName("edName");
    ed->setMaxLength(LockPasswordLength);
    ed->setEchoMode(QLineEdit::Password);
    ed->setAlignment(Qt::AlignCenter);
    // textEdited fires for the user's edits only, so the setText below does not call this handler
    // again.
    QObject::connect(ed, &QLineEdit::textEdited, ed, [ed](const QString& t) {
        const QString up = t.toUpper();
        if (up != t) {
            // setText moves the cursor to the end; restoring the position lets the user type in
            // the middle of the text.
            const int pos = ed->cursorPosition();
            ed->setText(up);
            ed->setCursorPosition(pos);
        }
    });
    QObject::connect(ed, &QLineEdit::returnPressed, ed, [f = std::move(onEnter)] {
        if (f)
            f();
    });
    return ed;
}
