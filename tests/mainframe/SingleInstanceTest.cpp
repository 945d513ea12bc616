#include "MainFixture.h"
#include "main/LSingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QUuid>
#include <cstdio>
#include <unistd.h>

// Run as a second process by the tests below: claims the key it is given and
// exits 0 when another copy holds it, 3 when it became the first copy.
TEST(SingleInstanceChild, Claim) {
    const QByteArray key = qgetenv("KQS_TEST_INSTANCE_KEY");
    if (key.isEmpty())
        GTEST_SKIP() << "only run by SingleInstance tests";
    TestApp();
    LSingleInstance guard(QString::fromUtf8(key));
    const bool first = guard.Claim();
    std::fflush(stdout);
    _exit(first ? 3 : 0);
}

namespace {

int RunSecondCopy(const QString& key) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KQS_TEST_INSTANCE_KEY", key);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SingleInstanceChild.Claim"});
    // Let our own server answer while the child waits for it.
    while (!p.waitForFinished(20))
        QCoreApplication::processEvents();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Counts a guard's raise requests; Wait runs the loop until one came.
struct RaiseCount {
    int count = 0;
    explicit RaiseCount(LSingleInstance& g) {
        QObject::connect(&g, &LSingleInstance::RaiseRequested, [this] { ++count; });
    }
    bool Wait(int ms) {
        QElapsedTimer t;
        t.start();
        while (count == 0 && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return count > 0;
    }
};

QString UniqueKey() {
    return "kqs-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

TEST(SingleInstance, ASecondProcessRaisesTheFirstAndEnds) {
    TestApp();
    const QString key = UniqueKey();
    LSingleInstance first(key);
    ASSERT_TRUE(first.Claim());
    RaiseCount raised(first);
    EXPECT_EQ(RunSecondCopy(key), 0);
    EXPECT_TRUE(raised.Wait(3000));
}

TEST(SingleInstance, WithNoCopyRunningTheNextOneIsFirst) {
    TestApp();
    const QString key = UniqueKey();
    {
        LSingleInstance gone(key);
        ASSERT_TRUE(gone.Claim());
    }
    EXPECT_EQ(RunSecondCopy(key), 3);
    // Another user's name never collides with ours.
    EXPECT_TRUE(LSingleInstance(key).ServerName().endsWith("-" + QString::number(getuid())));
}

TEST_F(MainWindowTest, ASecondWindowInTheSameSessionIsNeverShown) {
    const QString key = UniqueKey();
    LSingleInstance first(key);
    ASSERT_TRUE(first.Claim());
    RaiseCount raised(first);
    LSingleInstance second(key);
    TfmMain copy(&second);
    EXPECT_FALSE(copy.ShowMainForm);
    EXPECT_TRUE(raised.Wait(3000));
    EXPECT_TRUE(fmMain->ShowMainForm);
}
