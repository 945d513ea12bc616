/*
 * Builds a help window that shows the English working-status page from the application's resources
 * as one label.
 */
#include "dialogs/TfmWorkingStatusEnglish.h"

#include "dialogs/DocContent.h"

TfmWorkingStatusEnglish::TfmWorkingStatusEnglish(QWidget* parent)
    : LDocWindow("fmWorkingStatusEnglish", "SID_WORK_STATUS_HELP", QSize(700, 677), 600, 10, parent) {
    RTFLabel = AddText("RTFLabel", ReadDocument(":/docs/docs/working-status-en.html"), QSize(600, 618), 10);
}
