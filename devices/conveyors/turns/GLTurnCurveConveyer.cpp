#include "devices/conveyors/turns/GLTurnCurveConveyer.h"

#include "core/ClassQueries.h"
#include "core/ElementContextMenus.h"

namespace {
// The curve conveyors' pop-up of the element context menus.
constexpr int kCurveConveyorPopup = 154;
} // namespace

KX_IMPLEMENT_SERIAL(CGLTurnCurveConveyer, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
double TurnsRight(CGLElement* element, double fallback) {
    auto* curve = DynamicDownCast<CGLTurnCurveConveyer>(element);
    return curve ? curve->TurnsRight() : fallback;
}
[[maybe_unused]] const bool g_queryRegistered = (SetClassQuery(kQueryTurnsRight, &TurnsRight), true);
}  // namespace

void CGLTurnCurveConveyer::Serialize(CArchive& ar) { CGLElement::Serialize(ar); }

void CGLTurnCurveConveyer::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kCurveConveyorPopup);
}
