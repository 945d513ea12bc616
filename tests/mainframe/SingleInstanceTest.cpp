#include "MainFixture.h"
#include "main/LSingleInstance.h"
#include "support/EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>
#include <sys/stat.h>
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

int RunSecondCopy(const QString& key, const QString& runtimeDir = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KQS_TEST_INSTANCE_KEY", key);
    if (!runtimeDir.isEmpty())
        env.insert("XDG_RUNTIME_DIR", runtimeDir);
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
        return WaitFor([this] { return count > 0; }, ms);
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
}

// Sets XDG_RUNTIME_DIR for one test and puts it back afterwards.
struct RuntimeDir {
    QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    bool had = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    explicit RuntimeDir(const QByteArray* value) {
        if (value)
            qputenv("XDG_RUNTIME_DIR", *value);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    ~RuntimeDir() {
        if (had)
            qputenv("XDG_RUNTIME_DIR", saved);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
};

mode_t ModeOf(const QString& path) {
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0777;
}

TEST(SingleInstance, TheSocketLivesInAPrivateFolderOfTheUser) {
    TestApp();
    QTemporaryDir session;
    ASSERT_TRUE(session.isValid());
    QFile::setPermissions(session.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QTemporaryDir open;
    QFile::setPermissions(open.path(), QFileDevice::Permissions(0x7777));
    const QByteArray sessionPath = QFile::encodeName(session.path());
    const QByteArray openPath = QFile::encodeName(open.path());
    {
        RuntimeDir set(&sessionPath);
        const QString name = LSingleInstance(UniqueKey()).ServerName();
        EXPECT_TRUE(name.startsWith(session.path() + "/")) << name.toStdString();
    }
    // A runtime folder others can write to, or none at all: a 0700 folder of our own.
    for (const QByteArray* value : {&openPath, static_cast<const QByteArray*>(nullptr)}) {
        RuntimeDir set(value);
        const QString dir = LSingleInstance::RuntimeFolder();
        ASSERT_FALSE(dir.isEmpty());
        EXPECT_FALSE(dir.startsWith(open.path()));
        EXPECT_EQ(ModeOf(dir), mode_t(0700)) << dir.toStdString();
        EXPECT_TRUE(LSingleInstance(UniqueKey()).ServerName().startsWith(dir + "/"));
    }
}

TEST(SingleInstance, ACopyInAnotherSessionStartsAsTheFirst) {
    TestApp();
    QTemporaryDir mine, other;
    for (const QTemporaryDir* d : {&mine, &other})
        QFile::setPermissions(d->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray minePath = QFile::encodeName(mine.path());
    RuntimeDir set(&minePath);
    const QString key = UniqueKey();
    LSingleInstance first(key);
    ASSERT_TRUE(first.Claim());
    EXPECT_EQ(RunSecondCopy(key, other.path()), 3);
    EXPECT_EQ(RunSecondCopy(key, mine.path()), 0);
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

// With no private folder to be had the rule lapses and the copy runs, but it
// says so on the standard error stream rather than without a word.
TEST(SingleInstance, ALapsedRuleIsSaidOnStandardError) {
    TestApp();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Our own folder's name taken by a plain file: nothing private remains.
    QFile taken(tmp.path() + "/kqs-editor-" + QString::number(getuid()));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    {
        RuntimeDir none(nullptr);
        ASSERT_TRUE(LSingleInstance::RuntimeFolder().isEmpty());
        testing::internal::CaptureStderr();
        LSingleInstance guard(UniqueKey());
        EXPECT_TRUE(guard.Claim());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("single-copy rule"), std::string::npos) << said;
        EXPECT_NE(said.find("more than one copy may run"), std::string::npos) << said;
    }
    if (hadTmp)
        qputenv("TMPDIR", savedTmp);
    else
        qunsetenv("TMPDIR");
}
