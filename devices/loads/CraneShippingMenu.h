#pragma once
// The context menu a load shows while a stacker crane carries it: the crane's I/O sections in
// output mode become shipping orders (command ids 40000 + i) that the document hands to the crane.
#include <functional>

#include "fw/List.h"
#include "fw/ui/CommandTable.h"

class CGLElement;

// What a crane offers the loads it carries: its I/O sections, in its order. A section is in
// output mode when its GetIOSectionValue answers 1.
class CCraneIOSections {
public:
    virtual ~CCraneIOSections() = default;
    virtual CObList& GetIOSectionList() = 0;
};

// A context menu: the pop-up shown and the commands behind the items it made itself.
struct ElementContextMenu {
    MenuItem popup;
    CCommandTable commands;
    // Runs once the menu has closed (after the chosen command, if any).
    std::function<void()> onClose;
};

constexpr UINT kFirstShippingOrderCommand = 40000;
constexpr UINT kShippingOrderTitleString = 879;  // "指示从IOSection出库"

// The crane carrying the load, or null.
CCraneIOSections* GetCarryingCrane(CGLElement* load);
// With a crane that has I/O sections: the document's dynamic-menu mode becomes 1 until the menu
// closes (then 0 again, so that the same command ids load device libraries), and the output
// sections (by name, 40000 + i) form a pop-up inserted at position 1 of the menu when there is at
// least one; each item asks the document to ship its current element to exit i.
void AddCraneShippingOrders(ElementContextMenu& menu, CGLElement* load, CCraneIOSections* crane);

// Hands a built context menu to whoever shows it, which runs the chosen command before it returns;
// without a presenter the host shows it at the cursor and a chosen command runs in the menu's own
// table when it is there, else through the frame's routing. Either way the close action runs last.
using ContextMenuPresenter = std::function<void(ElementContextMenu& menu, int x, int y)>;
ContextMenuPresenter SetContextMenuPresenter(ContextMenuPresenter presenter);
void PresentContextMenu(ElementContextMenu& menu, int x, int y);
