#include "core/ElementContextMenus.h"
#include "devices/loads/pallets/GLPallet.h"

ElementContextMenu CGLPallet::BuildContextMenu() {
    ElementContextMenu menu;
    if (CCraneIOSections* crane = GetCarryingCrane(this)) {
        menu.popup = LoadElementPopup(kCranePalletPopup);
        AddCraneShippingOrders(menu, this, crane);
        return menu;
    }
    menu.popup = LoadElementPopup(kPalletPopup);
    // The take-out marker and its direction belong to the pallet; the other commands are the
    // document's and the view's.
    menu.commands.Add(33707, "投放方向的显示/不显示", [this] { m_bTakeOut = !m_bTakeOut; });
    menu.commands.Add(33653, "改变投放方向(&S)", [this] { CycleTakeOutDirection(); });
    return menu;
}

void CGLPallet::GetContextMenu(DrawingView* /*view*/, int x, int y) {
    ElementContextMenu menu = BuildContextMenu();
    PresentContextMenu(menu, x, y);
}
