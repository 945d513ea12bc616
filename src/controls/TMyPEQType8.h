#pragma once

#include "controls/TMyPEQGain.h"

// The band table with nine filter types (0..8) instead of five.
class TMyPEQType8 : public TMyPEQGain {
    Q_OBJECT
public:
    explicit TMyPEQType8(QWidget* parent = nullptr);

    static const QStringList& PeqType8Names();
};
