#include "main/MainApplication.h"

#include "platform/Controls.h"
#include "platform/FilePresenter.h"
#include "protocol/Constants.h"

#include <QFont>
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
    QMessageBox::critical(nullptr, QString(ProductTitle) + " " + ProductVersion, message);
}

void PrepareApplication(QApplication& app) {
    KeepNoDialogSettings();
    ApplyDarkTheme(app);
    QFont f("WenQuanYi Micro Hei");
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(9);
    app.setFont(f);
}
