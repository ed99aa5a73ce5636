#include "qt/QtContextMenuHost.h"

#include <QCursor>
#include <QMenu>

#include "fw/ui/CommandTable.h"

namespace {

QString Q(const CString& s) { return QString::fromUtf8(s.c_str()); }

void FillMenu(QMenu* menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator: menu->addSeparator(); break;
        case MenuItem::Kind::Popup: FillMenu(menu->addMenu(Q(item.text)), item.items); break;
        case MenuItem::Kind::Command: menu->addAction(Q(item.text))->setData(item.id); break;
        }
    }
}

} // namespace

bool QtContextMenuHost::GetCursorPos(int& x, int& y) {
    const QPoint p = QCursor::pos();
    x = p.x();
    y = p.y();
    return true;
}

UINT QtContextMenuHost::TrackPopupMenu(const MenuItem& popup, int x, int y) {
    QMenu menu(m_owner.data());
    menu.setTitle(Q(popup.text));
    FillMenu(&menu, popup.items);
    QAction* chosen = menu.exec(QPoint(x, y));
    return chosen ? chosen->data().toUInt() : 0;
}
