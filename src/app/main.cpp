#include "main/LSingleInstance.h"
#include "main/LSplash.h"
#include "main/MainApplication.h"
#include "main/MainWindows.h"
#include "main/TfmMain.h"
#include "protocol/Constants.h"

#include <exception>

int main(int argc, char** argv) {
    LApplication app(argc, argv);
    try {
        // The application title; the task-bar entry is the main window's own.
        app.setApplicationName("kqs-editor");
        // Ties the windows to the installed desktop entry and its icon.
        app.setDesktopFileName("kqs-editor");
        PrepareApplication(app);
        LSingleInstance guard;
        // A second copy hands over before anything of it shows.
        if (!guard.Claim())
            return 0;
        LSplash splash;
        splash.show();
        app.processEvents();
        CreateMainWindow(&guard, &splash);
        int rc = 0;
        if (fmMain->ShowMainForm) {
            // The operator sees the main window while the others are made.
            ShowMainWindowFirst(&splash);
            rc = app.exec();
        } else {
            CreateSecondaryWindows();
        }
        splash.close();
        DestroyWindows();
        (void)rc;
    } catch (const std::exception& e) {
        LApplication::ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        LApplication::ShowException({});
    }
    return 0;
}
