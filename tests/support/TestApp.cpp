/*
 * Builds the process's single Qt application on the first call, with class and styling set by
 * kind; once an instance exists, both arguments are ignored, so a Core start rules out widgets
 * later.
 */
#include "support/TestApp.h"

#include "main/MainApplication.h"

#include <QApplication>
#include <QCoreApplication>

#include <string>

QCoreApplication& TestApp(TestAppKind kind, const char* name) {
    if (auto* existing = QCoreApplication::instance())
        return *existing;
    // Must precede construction, since QApplication loads its platform plugin there; an empty
    // variable counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept to the end of the process: widgets of a test may outlive main's statics.
    static int argc = 1;
    static std::string arg0;
    // Qt keeps using argc and argv after construction, hence static storage; the second null is
    // argv[argc].
    static char* argv[] = {nullptr, nullptr};
    arg0 = name;
    argv[0] = arg0.data();
    if (kind == TestAppKind::Core)
        return *new QCoreApplication(argc, argv);
    auto* app = new QApplication(argc, argv);
    if (kind == TestAppKind::Program)
        PrepareApplication(*app);
    else
        QApplication::setStyle("Fusion");
    return *app;
}
