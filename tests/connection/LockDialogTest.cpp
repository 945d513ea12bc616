// The operation-lock dialogs on a fake clock: what they send, the verdict
// polling, the time-out, and that no password shows in the clear.
#include "ConnectionFixture.h"
#include "dialogs/TfmLockPassWord.h"
#include "dialogs/TfmLockSetup.h"
#include "platform/Controls.h"
#include "protocol/Commands.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <optional>
#include <string>

using namespace std::chrono_literals;

namespace {

// Runs the unlock and the lock-setup dialog against a recording host and a clock that moves only
// when a test advances it. The tests play the unit: they call SetCheckResult or OnLockReply and
// then advance the clock, because the dialogs act on an answer at their next 100 ms tick and not
// when it arrives. LockRecorder keeps the commands, messages, level holds and disconnect requests
// in call order, so a test can also prove that something did not happen. The clock and the host
// callbacks must be in place before a dialog is shown.
struct LockRecorder {
    std::vector<SentCommand> sent;
    QStringList messages;
    int disconnects = 0;
    std::vector<bool> holds;
    void Attach(LockDialogHost& h) {
        h.HoldLevels = [this](bool hold) { holds.push_back(hold); };
        // The force flag is kept with the command because the tests tell the two kinds apart:
        // password and lock go out forced, the request for the preset flags does not.
        h.SendCommand = [this](const LCmd& c, bool force) {
            sent.push_back({c.Address(), c.Code(), c.Payload(), force});
        };
        h.GetDeviceAddress = [] { return 1; };
        h.EnableDisconnect = [this] { ++disconnects; };
        h.Message = [this](const QString& t, bool) { messages << t; };
    }
};

class UnlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConnectionTestApp();
        dlg.UseClock(clock);
        rec.Attach(dlg.Host);
        dlg.show();
    }
    // Puts the whole text in at once, without key events; tests about typing use QTest::keyClicks
    // instead.
    void Submit(const QString& text) {
        dlg.edName->setText(text);
        dlg.btnOK->Click();
    }
    AppFirst app;
    FakeTimerClock clock;
    TfmLockPassWord dlg;
    LockRecorder rec;
};

TEST(LockPassword, PrintableAsciiInUpperCasePaddedWithZeroBytes) {
    using namespace std::string_literals;
    // A minimum of 4 is the rule for setting a lock, 1 the rule for unlocking. The s suffix keeps
    // the padding: "9X\0\0"s is four bytes long, while a plain literal would end at the first
    // zero. The texts with the accented letter and with the tab are four characters long, so they
    // are refused for their content and not for their length.
    struct Case {
        QString text;
        int minLength;
        std::optional<std::string> bytes; // nullopt: refused
    } cases[] = {
        {"ab1c", 4, "AB1C"s},
        {"9071", 4, "9071"s},
        {" ~*z", 4, " ~*Z"s},
        {"9x", 4, std::nullopt},
        // A unit locked with a shorter password holds it padded with zero bytes.
        {"9x", 1, "9X\0\0"s},
        {"a", 1, "A\0\0\0"s},
        {"abc", 1, "ABC\0"s},
        {"", 1, std::nullopt},
        {"", 4, std::nullopt},
        {"abcde", 1, std::nullopt},
        {QString::fromUtf8("ab\xc3\xa9z"), 1, std::nullopt},
        {QString("ab\tc"), 1, std::nullopt},
    };
    for (const Case& c : cases) {
        // Comparing optionals keeps a refusal apart from any returned bytes.
        const auto pw = LockPasswordFromText(c.text, c.minLength);
        EXPECT_EQ(pw, c.bytes) << c.text.toStdString() << " min " << c.minLength;
    }
}

TEST(LockPassword, DefaultComesFromTheSettingWhenItIsAValidPassword) {
    qunsetenv("KQS_LOCK_PASSWORD");
    EXPECT_EQ(DefaultLockPassword(), "9071");
    qputenv("KQS_LOCK_PASSWORD", "k2x7");
    EXPECT_EQ(DefaultLockPassword(), "K2X7");
    // Seven characters are too many. The setting is then dropped as a whole, not cut to its first
    // four.
    qputenv("KQS_LOCK_PASSWORD", "toolong");
    EXPECT_EQ(DefaultLockPassword(), "9071");
    // The environment belongs to the whole process, so a value left here would reach later tests.
    qunsetenv("KQS_LOCK_PASSWORD");
}

TEST_F(UnlockTest, SubmitsKindZeroAndTheFourBytesForced) {
    Submit("ab1c");
    ASSERT_EQ(rec.sent.size(), 1u);
    EXPECT_EQ(rec.sent[0].code, MCS_PASS_SUBMIT);
    // The leading 0 is the kind; after it come A, B, 1 and C as ASCII codes.
    EXPECT_EQ(rec.sent[0].payload, (ByteSeq{0, 0x41, 0x42, 0x31, 0x43}));
    EXPECT_TRUE(rec.sent[0].force);
}

TEST_F(UnlockTest, TypedLettersTurnUpperCaseAndNeverShow) {
    dlg.edName->setFocus();
    QTest::keyClicks(dlg.edName, "ab1c");
    // text() returns the real characters even in Password mode, so the upper case can be checked
    // although the screen shows a mask.
    EXPECT_EQ(dlg.edName->text(), "AB1C");
    EXPECT_EQ(dlg.edName->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg.edName->maxLength(), 4);
}

TEST_F(UnlockTest, AnEmptyEntryIsRefusedAndNothingIsSent) {
    Submit("");
    EXPECT_TRUE(rec.sent.empty());
    EXPECT_EQ(rec.messages.size(), 1);
    // With nothing sent there is no verdict to wait for; a running poll would end in a time-out
    // and a disconnect.
    EXPECT_FALSE(dlg.tmCheck->Enabled());
}

TEST_F(UnlockTest, AShorterPasswordIsSubmittedPaddedWithZeroBytes) {
    Submit("9x");
    ASSERT_EQ(rec.sent.size(), 1u);
    EXPECT_EQ(rec.sent[0].payload, (ByteSeq{0, '9', 'X', 0, 0}));
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_TRUE(dlg.tmCheck->Enabled());
}

TEST_F(UnlockTest, AcceptedVerdictSendsThePresetFlagRequestUnforcedAndCloses) {
    Submit("9071");
    clock.Advance(100ms); // still pending
    dlg.SetCheckResult(1);
    clock.Advance(100ms); // verdict seen, tmCmd starts
    // The accepted verdict has been seen at 200 ms, but so far only the password has gone out. The
    // request follows one tick later, at 300 ms, and the dialog closes with it.
    ASSERT_EQ(rec.sent.size(), 1u);
    EXPECT_TRUE(dlg.isVisible());
    clock.Advance(100ms);
    ASSERT_EQ(rec.sent.size(), 2u);
    EXPECT_EQ(rec.sent[1].code, MCS_ASK_PRESET_FLAGS);
    EXPECT_TRUE(rec.sent[1].payload.empty());
    EXPECT_FALSE(rec.sent[1].force);
    EXPECT_FALSE(dlg.isVisible());
    // Closing after success must not count as a cancel, which would drop the link just unlocked.
    EXPECT_EQ(rec.disconnects, 0);
    EXPECT_TRUE(dlg.edName->text().isEmpty());
}

TEST_F(UnlockTest, WrongVerdictShowsTheErrorAndStopsPollingUntilTheNextOk) {
    Submit("1234");
    // 0 is the verdict for a wrong password and 1 for an accepted one; Pending stands for no
    // verdict yet.
    dlg.SetCheckResult(0);
    clock.Advance(100ms);
    EXPECT_EQ(rec.messages, QStringList({"Password Error!!"}));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.edName->text().isEmpty());
    EXPECT_FALSE(dlg.tmCheck->Enabled());
    // A verdict while polling is stopped does nothing; the next OK resets it.
    dlg.SetCheckResult(1);
    clock.Advance(1s);
    EXPECT_EQ(rec.sent.size(), 1u);
    Submit("9071");
    // Without this reset the 1 set while polling was stopped would pass for the answer to the new
    // password.
    EXPECT_EQ(dlg.CheckResult, TfmLockPassWord::Pending);
    clock.Advance(100ms);
    // Two password submissions and no preset flag request, so the old verdict was not used.
    EXPECT_EQ(rec.sent.size(), 2u);
}

TEST_F(UnlockTest, NoVerdictTimesOutAtTheThirtyFirstTickAndCancels) {
    Submit("9071");
    // Thirty ticks of 100 ms still count as waiting; the next one gives up.
    clock.Advance(3000ms);
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_TRUE(dlg.isVisible());
    clock.Advance(100ms);
    EXPECT_EQ(rec.messages, QStringList({"Check Time Out!"}));
    EXPECT_EQ(rec.disconnects, 1);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(UnlockTest, OkAgainWhilePendingResendsAndRestartsTheCount) {
    Submit("9071");
    clock.Advance(2000ms);
    Submit("9071");
    EXPECT_EQ(rec.sent.size(), 2u);
    // Twenty ticks had passed before the second OK. Had the count gone on, the time-out would have
    // come 1100 ms later; instead thirty more ticks go by without a disconnect.
    clock.Advance(3000ms);
    EXPECT_EQ(rec.disconnects, 0);
    clock.Advance(100ms);
    EXPECT_EQ(rec.disconnects, 1);
}

TEST_F(UnlockTest, CloseBoxAndEscActAsCancel) {
    dlg.close();
    EXPECT_EQ(rec.disconnects, 1);
    EXPECT_FALSE(dlg.isVisible());
    // The dialog is shown again so that Escape has an open window to close; each way out adds
    // exactly one disconnect.
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(rec.disconnects, 2);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(UnlockTest, AbandonedWhilePendingItClosesAndRequestsNothing) {
    Submit("9071");
    dlg.Abandon();
    EXPECT_FALSE(dlg.isVisible());
    // Fifty ticks, well past the time-out at the thirty-first: polling has stopped, so neither the
    // message nor the disconnect follows.
    clock.Advance(5s);
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(rec.disconnects, 0);
}

TEST_F(UnlockTest, EnterActsAsOk) {
    dlg.edName->setFocus();
    QTest::keyClicks(dlg.edName, "9071");
    QTest::keyClick(dlg.edName, Qt::Key_Return);
    // One press of Return must submit once, not twice.
    EXPECT_EQ(rec.sent.size(), 1u);
}

class LockSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConnectionTestApp();
        // Cleared so that the suggested password is the built-in 9071 whatever the environment of
        // the run holds. The tests show the dialog themselves, after this.
        qunsetenv("KQS_LOCK_PASSWORD");
        dlg.UseClock(clock);
        rec.Attach(dlg.Host);
    }
    AppFirst app;
    FakeTimerClock clock;
    TfmLockSetup dlg;
    LockRecorder rec;
};

TEST_F(LockSetupTest, SuggestsTheSettingMaskedSendsItForcedAndDisconnectsOnceAnswered) {
    dlg.show();
    EXPECT_EQ(dlg.edName->text(), "9071");
    EXPECT_EQ(dlg.edName->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dlg.edConfirm->text().isEmpty());
    dlg.edConfirm->setText("9071");
    dlg.btnOK->Click();
    ASSERT_EQ(rec.sent.size(), 1u);
    EXPECT_EQ(rec.sent[0].code, MCS_SET_LOCK);
    // Unlike a submitted password, the lock command carries no kind byte: the payload is just the
    // four characters.
    EXPECT_EQ(rec.sent[0].payload, (ByteSeq{'9', '0', '7', '1'}));
    EXPECT_TRUE(rec.sent[0].force);
    // Nothing more queues ahead of it.
    EXPECT_EQ(rec.holds, (std::vector<bool>{true}));
    clock.Advance(500ms);
    EXPECT_EQ(rec.disconnects, 0);
    EXPECT_TRUE(dlg.isVisible());
    dlg.btnExit->Click(); // the lock is on its way: its answer decides
    EXPECT_TRUE(dlg.isVisible());
    // The reply is only noted here; the tick that follows disconnects and closes.
    dlg.OnLockReply();
    clock.Advance(100ms);
    EXPECT_EQ(rec.disconnects, 1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(LockSetupTest, ALockTheUnitNeverConfirmsIsReportedAndTheConnectionStays) {
    dlg.show();
    dlg.edConfirm->setText("9071");
    dlg.btnOK->Click();
    // The last tick within the limit still waits, and the one after it reports the failure.
    clock.Advance(std::chrono::milliseconds(100 * TfmLockSetup::ConfirmTickLimit));
    EXPECT_TRUE(dlg.isVisible());
    clock.Advance(100ms);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(rec.disconnects, 0);
    EXPECT_EQ(rec.messages, QStringList({CheckTimeOutText}));
    // The hold taken when the lock was sent is given back, since the connection goes on after a
    // time-out.
    EXPECT_EQ(rec.holds, (std::vector<bool>{true, false}));
    // A late answer changes nothing.
    dlg.OnLockReply();
    clock.Advance(1s);
    EXPECT_EQ(rec.disconnects, 0);
}

TEST_F(LockSetupTest, ALinkLostWhileWaitingClosesTheDialog) {
    dlg.show();
    dlg.edConfirm->setText("9071");
    dlg.btnOK->Click();
    dlg.Abandon();
    EXPECT_FALSE(dlg.isVisible());
    clock.Advance(1s);
    EXPECT_EQ(rec.disconnects, 0);
}

TEST_F(LockSetupTest, RefusesAnythingButFourPrintableCharacters) {
    dlg.show();
    dlg.edName->setText("9x");
    // Both boxes hold the same text, so the refusal is about the length and not about a mismatch.
    dlg.edConfirm->setText("9x");
    dlg.btnOK->Click();
    EXPECT_TRUE(rec.sent.empty());
    EXPECT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(LockSetupTest, LocksOnlyWhenTheConfirmationMatchesAndShowsWhatWasTyped) {
    dlg.show();
    // A typo in the confirmation locks nothing and puts the operator back there.
    dlg.edName->setText("K2X7");
    // Both texts are valid passwords, so only the difference in the last character can stop the
    // lock.
    dlg.edConfirm->setText("K2X8");
    dlg.btnOK->Click();
    EXPECT_TRUE(rec.sent.empty());
    EXPECT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(dlg.isVisible());
    dlg.cbShow->setChecked(true);
    EXPECT_EQ(dlg.edName->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(dlg.edConfirm->echoMode(), QLineEdit::Normal);
    // Typed through the keys: letters become upper case in both boxes.
    dlg.edConfirm->clear();
    dlg.edConfirm->setFocus();
    // Only the confirmation is typed again: the refusal left K2X7 in the first box, and k2x7
    // matches it once it has turned upper case.
    QTest::keyClicks(dlg.edConfirm, "k2x7");
    QTest::keyClick(dlg.edConfirm, Qt::Key_Return);
    ASSERT_EQ(rec.sent.size(), 1u);
    EXPECT_EQ(rec.sent[0].payload, (ByteSeq{'K', '2', 'X', '7'}));
    // Shown again, the boxes are masked and the confirmation empty.
    dlg.OnLockReply();
    clock.Advance(100ms);
    ASSERT_FALSE(dlg.isVisible());
    dlg.show();
    // The show box was left ticked, yet the new showing masks the password again.
    EXPECT_EQ(dlg.edName->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dlg.edConfirm->text().isEmpty());
}

TEST_F(LockSetupTest, CancelAndTheCloseBoxSendNothing) {
    dlg.show();
    // Before OK the exit button closes at once; after OK it is ignored until the unit answers or
    // the wait runs out.
    dlg.btnExit->Click();
    EXPECT_FALSE(dlg.isVisible());
    dlg.show();
    dlg.close();
    EXPECT_TRUE(rec.sent.empty());
    EXPECT_EQ(rec.disconnects, 0);
}

} // namespace
