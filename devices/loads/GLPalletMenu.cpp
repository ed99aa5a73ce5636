#include "devices/loads/GLPallet.h"

namespace {

struct MenuLine {
    UINT id;
    const char* text;
};

// The pallet's sub-menu while a crane carries it, and its usual one.
const MenuLine kCraneMenu[] = {{32782, "添加货箱(&A)"}, {32778, "属性(&P)"}, {32777, "删除(&D)"}};
const MenuLine kPalletMenu[] = {
    {32782, "添加货箱(&A)"},     {32948, "添加到设备上(&V)"},       {32778, "属性(&P)"},
    {32793, "逆时针旋转90度(&R)"}, {32794, "顺时针旋转90度(&O)"},     {32830, "180度旋转(&T)"},
    {32781, "用鼠标旋转(&E)"},     {32837, "重置(&S)"},               {32777, "删除(&D)"},
    {33707, "投放方向的显示/不显示"}, {33653, "改变投放方向(&S)"},
};

template <size_t N>
void FillPopup(MenuItem& popup, const char* title, const MenuLine (&lines)[N]) {
    popup.kind = MenuItem::Kind::Popup;
    popup.text = title;
    for (const MenuLine& line : lines) CMenuModel::AddCommand(popup, line.id, line.text);
}

} // namespace

ElementContextMenu CGLPallet::BuildContextMenu() {
    ElementContextMenu menu;
    if (CCraneIOSections* crane = GetCarryingCrane(this)) {
        FillPopup(menu.popup, "pallet3", kCraneMenu);
        AddCraneShippingOrders(menu, this, crane);
        return menu;
    }
    FillPopup(menu.popup, "pallet(5)", kPalletMenu);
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
