/*
 * Builds a help window that shows the Chinese working-status page from the application's resources
 * as one label.
 */
#include "dialogs/TfmWorkingStatus.h"

#include "dialogs/DocContent.h"

TfmWorkingStatus::TfmWorkingStatus(QWidget* parent)
    : LDocWindow("fmWorkingStatus", "SID_WORK_STATUS_HELP", QSize(700, 677), 600, 10, parent) {
    RTFLabel = AddText("RTFLabel", ReadDocument(":/docs/docs/working-status-zh.html"), QSize(600, 601), 10);
}
