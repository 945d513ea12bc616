#pragma once
// The test program's one Qt application, made on first use under the
// offscreen platform (unless the environment names another).
class QCoreApplication;

enum class TestAppKind {
    Core,    // no widgets: the link, serial and simulated-unit suites
    Widgets, // plain widgets in the Fusion style: the controls' suites
    Program, // the editor's own look and font: every suite with its windows
};

// The first call makes the application and names the program; later calls
// return it as it is.
QCoreApplication& TestApp(TestAppKind kind = TestAppKind::Program, const char* name = "kqs-test");
