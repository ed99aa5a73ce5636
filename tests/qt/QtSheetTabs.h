#pragma once
// Finding a sheet's control by its id on whichever tab holds it.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include "fw/Types.h"
#include "propsheet/GeneralDialog.h"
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

// The control of that id on the page's own tab (ids repeat from page to page), the tab made current.
template <class T>
T* OnPage(QtSheetWindow* w, CGeneralDialog* sheet, const CPropertyPage* page, UINT id) {
    const int tab = sheet->GetPageIndex(page);
    if (tab < 0) return nullptr;
    w->Tabs()->setCurrentIndex(tab);
    QApplication::processEvents();
    return w->Tabs()->widget(tab)->findChild<T*>(QString("IDC_%1").arg(id));
}

// What the control shows: a label's or a button's text, a group box's title.
inline QString TextOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
    return {};
}
