#pragma once
// The desktop host's context menus: a QMenu at the cursor, run until an item is chosen or the
// menu closes.
#include <QPointer>

#include "fw/ui/ContextMenuHost.h"

class QWidget;

class QtContextMenuHost : public ContextMenuHost {
public:
    // The window that owns the menus (the main window); null: none.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    bool GetCursorPos(int& x, int& y) override;
    UINT TrackPopupMenu(const MenuItem& popup, int x, int y) override;

private:
    QPointer<QWidget> m_owner;
};
