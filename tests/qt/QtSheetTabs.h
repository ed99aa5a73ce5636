#pragma once
// Finding a sheet's control by its id on whichever tab holds it.
#include <QTabWidget>

#include "fw/Types.h"
#include "qt/QtDialogWindow.h"

// The control with the id, its tab made current; null when no tab holds it.
template <class T>
T* FindOnTabs(QtSheetWindow* w, UINT id) {
    const QString name = QString("IDC_%1").arg(id);
    for (int i = 0; i < w->Tabs()->count(); ++i) {
        if (T* found = w->Tabs()->widget(i)->findChild<T*>(name)) {
            w->Tabs()->setCurrentIndex(i);
            return found;
        }
    }
    return nullptr;
}
