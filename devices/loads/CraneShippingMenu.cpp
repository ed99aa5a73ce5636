/*
 * Adds shipping orders to the context menu of a load on a crane, and shows finished menus. The
 * crane is found through the load's parent; its output sections become commands stored in the menu
 * with a close action. Presenting goes through an installed presenter or else the host.
 */
#include "devices/loads/CraneShippingMenu.h"

#include "core/doc/KorvexDoc.h"
#include "core/ElementContextMenus.h"
#include "fw/ui/ContextMenuHost.h"
#include "core/GLElement.h"
#include "fw/ui/StringTable.h"

namespace {
ContextMenuPresenter& Presenter() {
    static ContextMenuPresenter presenter;
    return presenter;
}
} // namespace

CCraneIOSections* GetCarryingCrane(CGLElement* load) {
    return load ? dynamic_cast<CCraneIOSections*>(load->GetParent()) : nullptr;
}

void AddCraneShippingOrders(ElementContextMenu& menu, CGLElement* load, CCraneIOSections* crane) {
    if (!crane) return;
    CObList& sections = crane->GetIOSectionList();
    if (sections.IsEmpty()) return;
    CKorvexDoc* document = load->GetDocument();
    if (document) {
        document->SetDynamicMenuMode(1);
        menu.onClose = [document] { document->SetDynamicMenuMode(0); };
    }
    MenuItem orders;
    orders.kind = MenuItem::Kind::Popup;
    orders.text = LoadUiString(kShippingOrderTitleString);
    int exit = 0;
    for (CObject* o : sections) {
        auto* section = static_cast<CGLElement*>(o);
        // Only output sections are counted: with output, input, output the exits are 0 and 1,
        // under ids 40000 and 40001.
        if (section->GetIOSectionValue() != 1) continue;
        const UINT id = kFirstShippingOrderCommand + UINT(exit);
        CMenuModel::AddCommand(orders, id, section->GetName());
        // The exit number is captured by value because the counter moves on.
        menu.commands.Add(id, section->GetName(), [document, exit] {
            if (document && document->GetDynamicMenuMode() == 1) document->ShipPalletToExit(exit);
        });
        ++exit;
    }
    if (exit == 0) return;
    auto& items = menu.popup.items;
    // Goes behind the first item, or becomes the only one in an empty menu.
    items.insert(items.size() >= 1 ? items.begin() + 1 : items.end(), std::move(orders));
}

ContextMenuPresenter SetContextMenuPresenter(ContextMenuPresenter presenter) {
    ContextMenuPresenter previous = std::move(Presenter());
    Presenter() = std::move(presenter);
    return previous;
}

void PresentContextMenu(ElementContextMenu& menu, int x, int y) {
    struct CloseAction {
        ElementContextMenu& menu;
        // Runs on every return path, after the command. Closing earlier would reset the menu mode
        // to 0, and the shipping command, which checks for 1, would do nothing.
        ~CloseAction() {
            if (menu.onClose) menu.onClose();
        }
    } closing{menu};
    if (Presenter()) {
        Presenter()(menu, x, y);
        return;
    }
    // The host shows it; a command the menu made itself runs here, any other goes to the frame.
    const UINT id = TrackElementPopup(menu.popup);
    if (!id) return;
    if (menu.commands.Find(id)) menu.commands.Execute(id);
    else RouteFrameCommand(id);
}
