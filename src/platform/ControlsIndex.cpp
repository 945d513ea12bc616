/*
 * Keeps controls under their lower-cased object names and looks them up the same way; entries are
 * weak pointers, so a destroyed control reads as null.
 */
#include "platform/ControlsIndex.h"

bool LControlIndex::Add(QObject* control) {
    if (!control || control->objectName().isEmpty())
        return false;
    const QString key = control->objectName().toLower();
    if (FByName.contains(key))
        return false;
    FByName.insert(key, control);
    return true;
}

QObject* LControlIndex::FindObject(const QString& name) const {
    const auto it = FByName.constFind(name.toLower());
    return it == FByName.constEnd() ? nullptr : it.value().data();
}
