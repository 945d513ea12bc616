/*
 * Builds a document window around one picture, which IrCodePicture supplies when called with true.
 */
#include "dialogs/TfmIrCodeEnglish.h"

#include "dialogs/DocContent.h"

TfmIrCodeEnglish::TfmIrCodeEnglish(QWidget* parent)
    : LDocWindow("fmIrCodeEnglish", "SID_INFRARED_CODE", QSize(733, 710), 730, 50, parent) {
    AdvOfficeImage = AddPicture("AdvOfficeImage", IrCodePictureSize(), 10, [] { return IrCodePicture(true); });
}
