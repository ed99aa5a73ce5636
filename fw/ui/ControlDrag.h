#pragma once
// IControlDragHandler: a control model that drags its items. A host that finds one registered for
// a control (CDialog::GetDragHandler) sends it the mouse instead of its own click handling: the
// button going down on an item, then, while the handler says it is dragging, the item under the
// cursor as it moves and the button coming up.
#include "fw/Types.h"

class IControlDragHandler {
public:
    virtual ~IControlDragHandler() = default;
    // item: index under the cursor (-1 none); x, y: the click in the control, in pixels.
    virtual void OnDragButtonDown(int item, int x, int y) = 0;
    virtual void OnDragMove(int /*item*/) {}
    virtual void OnDragButtonUp() {}
    virtual bool IsDragging() const { return false; }
};
