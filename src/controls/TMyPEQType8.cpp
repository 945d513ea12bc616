/*
 * Passes nine type words to the shared band table; a word's place is its type, from 0 for Peak to
 * 8 for Allpass 2.
 */
#include "controls/TMyPEQType8.h"

const QStringList& TMyPEQType8::PeqType8Names() {
    static const QStringList words = {" Peak       ", " Low Shelf  ", " High Shelf ",
                                      " HPF -6dB   ", " HPF -12dB  ", " LPF -6dB   ",
                                      " LPF -12dB  ", " Allpass 1  ", " Allpass 2  "};
    return words;
}

TMyPEQType8::TMyPEQType8(QWidget* parent) : TMyPEQGain(parent, PeqType8Names()) {}
