#pragma once
// Texts the channel strips show, shared by their fills and handlers.
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace StripText {
// A cut-filter box: "%4.2fKHz" from 1 kHz, " %4.1fHz" below.
QString CutFrequency(int index);
// A band's frequency in single precision, as the band tables take it.
float BandFrequency(int index);
// A threshold or AGC slider position in 0.5 dB steps: " %+5.1fdB".
QString Threshold(int position);
// Key shift position 0..10: "b5".."b1", "Normal", "#1".."#5".
QString KeyShift(int position);
// A limit right-aligned in three places.
QString Limit(int value);
// Reverb time position 0..199.
QString RvbTime(int position);
// The preset label's caption: the name's bytes up to the first zero, at most
// seven, shown as the preset lists show them.
QString PresetNameCaption(QByteArrayView name);
} // namespace StripText

// The bank-dependent output controls that the Hi mode enables and disables,
// in the order they are switched.
QStringList OutputControlNames();
