/*
 * Turns a tree of menu items into a QMenu, runs it and answers the id of the chosen command.
 * FillMenu builds the levels recursively and stores each command's id in its action, from where
 * both the status-bar prompt and the result are read.
 */
#include "qt/QtContextMenuHost.h"

#include <QCursor>
#include <QMenu>

#include <algorithm>

#include "fw/ui/CommandTable.h"
#include "fw/ui/UiHost.h"
#include "qt/QtDesktopThread.h"

namespace {

QString Q(const CString& s) { return QString::fromUtf8(s.c_str()); }

void FillMenu(QMenu* menu, const std::vector<MenuItem>& items, const std::vector<UINT>& greyed) {
    // Connected for each submenu too. A submenu's own entry carries no data, so it asks for the
    // prompt of id 0.
    QObject::connect(menu, &QMenu::hovered, menu, [](QAction* action) {
        GetUiHost().SetStatusText(QtContextMenuHost::Prompt(action->data().toUInt()).toUtf8().constData());
    });
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator: menu->addSeparator(); break;
        case MenuItem::Kind::Popup: FillMenu(menu->addMenu(Q(item.text)), item.items, greyed); break;
        case MenuItem::Kind::Command: {
            QAction* action = menu->addAction(Q(item.text));
            action->setData(item.id);
            // The greyed ids apply at every depth, since the same list is passed down.
            action->setEnabled(std::find(greyed.begin(), greyed.end(), item.id) == greyed.end());
            break;
        }
        }
    }
}

} // namespace

QString QtContextMenuHost::Prompt(UINT id) { return Q(GetCommandPrompt(id)); }

bool QtContextMenuHost::GetCursorPos(int& x, int& y) {
    const QPoint p = QCursor::pos();
    x = p.x();
    y = p.y();
    return true;
}

UINT QtContextMenuHost::TrackPopupMenu(const MenuItem& popup, int x, int y, const std::vector<UINT>& greyed) {
    // Asked on another thread (a model being read), no menu can wait for the planner: dismissed.
    if (!OnDesktopThread()) return 0;
    QMenu menu(m_owner.data());
    menu.setTitle(Q(popup.text));
    FillMenu(&menu, popup.items, greyed);
    QAction* chosen = menu.exec(QPoint(x, y));
    // The last prompt would otherwise stay in the status bar after the menu closes.
    GetUiHost().SetStatusText("");
    // A menu closed without a choice gives a null action, answered as 0.
    return chosen ? chosen->data().toUInt() : 0;
}
