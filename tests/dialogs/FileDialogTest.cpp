/*
 * Opens the three dialogs of LDialogFilePresenter one after another, with HOME and XDG_CONFIG_HOME
 * pointed at an empty temporary folder, and checks that no file, hidden ones included, is left
 * there. Each call blocks until its dialog closes, so closeNext has to queue the cancelling timer
 * before the call. The counters seen and native gather results from the three runs and are judged
 * at the end.
 */
#include "DialogsFixture.h"
#include "platform/FilePresenter.h"

#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Sets an environment variable for one test and puts it back afterwards.
struct EnvFor {
    const char* name;
    QByteArray saved;
    EnvFor(const char* n, const QString& value) : name(n), saved(qgetenv(n)) {
        qputenv(n, value.toLocal8Bit());
    }
    ~EnvFor() { qputenv(name, saved); }
};

QStringList FilesUnder(const QString& dir) {
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

} // namespace

// The editor keeps no configuration, and neither do the file dialogs it opens.
TEST(FileDialogs, OpenAndSaveLeaveNothingInTheUsersFolders) {
    TestApp(TestAppKind::Program, "test_dialogs");
    // Declared before h and c, so their destructors run first and the folder is removed last.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    EnvFor h("HOME", home.path());
    EnvFor c("XDG_CONFIG_HOME", home.path() + "/.config");
    LDialogFilePresenter files;
    int seen = 0;
    bool native = false;
    auto closeNext = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                ++seen;
                native = native || !d->testOption(QFileDialog::DontUseNativeDialog);
                d->setDirectory(QDir::tempPath());
                d->reject();
            }
        });
    };
    closeNext();
    EXPECT_TRUE(files.OpenFile("Preset (*.prs)").isEmpty());
    closeNext();
    EXPECT_TRUE(files.SaveFile("Unit (*.unt)", "unit.unt").isEmpty());
    closeNext();
    EXPECT_TRUE(files.ChooseFolder().isEmpty());
    EXPECT_EQ(seen, 3);
    EXPECT_FALSE(native);
    EXPECT_EQ(FilesUnder(home.path()), QStringList());
}
