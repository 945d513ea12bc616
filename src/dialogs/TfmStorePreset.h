#pragma once
#include "dialogs/LPresetList.h"

// The user presets U01..U16 to store into.
class TfmStorePreset : public LPresetList {
    Q_OBJECT
public:
    explicit TfmStorePreset(QWidget* parent = nullptr)
        : LPresetList("fmStorePreset", false, "SID_SAVE_PRESET", parent) {}
};

inline TfmStorePreset* fmStorePreset = nullptr;
