#include "devices/conveyors/GLRightTurnConveyer.h"

#include "core/ElementContextMenus.h"

namespace {
// The turn conveyors' pop-up of the element context menus.
constexpr int kTurnConveyorPopup = 153;
} // namespace

KX_IMPLEMENT_SERIAL(CGLRightTurnConveyer, CGLConveyer, 1)

void CGLRightTurnConveyer::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kTurnConveyorPopup);
}
