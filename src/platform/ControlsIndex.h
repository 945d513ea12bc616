#pragma once
// Find a window's control by name, as the class library's component lookup
// does: letter case does not matter, and a control of another class counts
// as not found.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class LControlIndex {
public:
    // Later additions of the same name (any case) are refused.
    bool Add(QObject* control);
    QObject* FindObject(const QString& name) const;
    template <class T> T* Find(const QString& name) const { return qobject_cast<T*>(FindObject(name)); }
    int Count() const { return int(FByName.size()); }

private:
    QHash<QString, QPointer<QObject>> FByName;
};
