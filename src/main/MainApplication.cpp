#include "main/MainApplication.h"

#include "platform/Controls.h"
#include "platform/ControlsPresenter.h"
#include "platform/FilePresenter.h"
#include "protocol/Constants.h"

#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <exception>

LApplication::LApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool LApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowException({});
    }
    return false;
}

void LApplication::ShowException(const QString& message) {
    // Over the main window while there is one, so that it stays with it.
    QMessageBox::critical(ModalOwner(), QString(ProductTitle) + " " + ProductVersion, message);
}

static void InitIconResources() {
    Q_INIT_RESOURCE(icons);
}

QIcon EditorIcon() {
    InitIconResources();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addFile(QString(":/icons/kqs-editor-%1.png").arg(size), QSize(size, size));
    return icon;
}

void PrepareApplication(QApplication& app) {
    KeepNoDialogSettings();
    ApplyDarkTheme(app);
    // The installed icon, built in: every window's title bar and task-bar entry.
    app.setWindowIcon(EditorIcon());
    QFont f("WenQuanYi Micro Hei");
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(9);
    app.setFont(f);
}
