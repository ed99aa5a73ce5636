#include "devices/conveyors/GLLeftTurnConveyer.h"

#include "core/ElementContextMenus.h"

namespace {
// The turn conveyors' pop-up of the element context menus.
constexpr int kTurnConveyorPopup = 153;
} // namespace

KX_IMPLEMENT_SERIAL(CGLLeftTurnConveyer, CGLConveyer, 1)

void CGLLeftTurnConveyer::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kTurnConveyorPopup);
}
