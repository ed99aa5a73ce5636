#pragma once
// The desktop host's context menus: a QMenu at the cursor, run until an item is chosen or the
// menu closes.
#include <QPointer>
#include <QString>

#include "fw/ui/ContextMenuHost.h"

class QWidget;

class QtContextMenuHost : public ContextMenuHost {
public:
    // The window that owns the menus (the main window); null: none.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    bool GetCursorPos(int& x, int& y) override;
    // The status bar shows the prompt of the item under the pointer while the menu is open.
    UINT TrackPopupMenu(const MenuItem& popup, int x, int y, const std::vector<UINT>& greyed) override;
    // A command's status-bar prompt: its string's text before the line break (empty without one).
    static QString Prompt(UINT id);

private:
    QPointer<QWidget> m_owner;
};
