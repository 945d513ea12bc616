#pragma once
#include "dialogs/LPresetList.h"

// The factory preset F01 and the user presets U01..U16 to recall.
class TfmRecallPreset : public LPresetList {
    Q_OBJECT
public:
    explicit TfmRecallPreset(QWidget* parent = nullptr)
        : LPresetList("fmRecallPreset", true, "SID_RECALL_PRESET", parent) {}
};

inline TfmRecallPreset* fmRecallPreset = nullptr;
