#pragma once
// The pictures of the documentation windows. The unit's documentation
// supplies the real code tables; until then these are marked stand-ins.
#include <QPixmap>

inline constexpr int Rs232PictureCount = 13;
// Top of RS-232 picture n (1..13) over the text column.
int Rs232PictureTop(int n);
QPixmap Rs232Picture(int n, bool english);
QPixmap IrCodePicture(bool english);
// Their sizes, known before they are drawn.
QSize Rs232PictureSize();
QSize IrCodePictureSize();
