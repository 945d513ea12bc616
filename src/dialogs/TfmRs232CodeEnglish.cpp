/*
 * Fills the same kind of document window as TfmRs232Code with the English text.
 */
#include "dialogs/TfmRs232CodeEnglish.h"

#include "dialogs/DocContent.h"

TfmRs232CodeEnglish::TfmRs232CodeEnglish(QWidget* parent)
    : LDocWindow("fmRs232CodeEnglish", "SID_RS232_CODE", QSize(744, 666), 750, 50, parent) {
    RTFLabel = AddText("RTFLabel", ReadDocument(":/docs/docs/rs232-en.html"), QSize(630, 2150), 10);
    // Passing true to Rs232Picture is what sets these pictures apart from the Chinese window's.
    for (int i = 1; i <= Rs232PictureCount; ++i)
        AdvOfficeImages.push_back(
            AddPicture(QString("AdvOfficeImage%1").arg(i), Rs232PictureSize(), Rs232PictureTop(i),
                       [i] { return Rs232Picture(i, true); }));
}
