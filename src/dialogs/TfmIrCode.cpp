/*
 * Builds a document window around one picture, which IrCodePicture supplies when called with
 * false.
 */
#include "dialogs/TfmIrCode.h"

#include "dialogs/DocContent.h"

TfmIrCode::TfmIrCode(QWidget* parent)
    : LDocWindow("fmIrCode", "SID_INFRARED_CODE", QSize(733, 705), 730, 50, parent) {
    AdvOfficeImage = AddPicture("AdvOfficeImage", IrCodePictureSize(), 10, [] { return IrCodePicture(false); });
}
