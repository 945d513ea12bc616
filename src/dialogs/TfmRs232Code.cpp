/*
 * Fills a document window with the bundled Chinese text and a numbered run of pictures.
 */
#include "dialogs/TfmRs232Code.h"

#include "dialogs/DocContent.h"

TfmRs232Code::TfmRs232Code(QWidget* parent)
    : LDocWindow("fmRs232Code", "SID_RS232_CODE", QSize(755, 666), 750, 50, parent) {
    RTFLabel = AddText("RTFLabel", ReadDocument(":/docs/docs/rs232-zh.html"), QSize(630, 2150), 10);
    // i is captured by value, since the picture function may run after the loop.
    for (int i = 1; i <= Rs232PictureCount; ++i)
        AdvOfficeImages.push_back(
            AddPicture(QString("AdvOfficeImage%1").arg(i), Rs232PictureSize(), Rs232PictureTop(i),
                       [i] { return Rs232Picture(i, false); }));
}
