#pragma once
// Drawing pieces the branch, merge and crossing conveyors build their bodies of: boxes laid along x,
// the carrying surface of the surface form, and the openings the drawings of the merge conveyors
// and of the devices placed by reference points take.
#include "core/ElementDrawHelpers.h"
#include "devices/loads/LoadSupport.h"

class CGLElement;
class DrawingView;

// The conveyors' form codes (m_nForm) and carrying surfaces (m_nForm2).
namespace conveyor_form {
enum : int { kFormSimple = 1, kFormPlane = 2, kFormHang = 3, kFormNoBody = 6, kFormNothing = 7 };
enum : int { kSurfaceChain = 1, kSurfaceRollers = 2 };
} // namespace conveyor_form

// A box along x from x0 over the length, centred at the height y and across at z; nothing for a
// length of 0 or less.
void BoxAlongX(float x0, float length, float y, float z, float sizeY, float sizeZ, int solid);

// The carrying surface centred at the current origin: nothing for a chain, rollers, else a belt of
// the thickness.
void DrawCarryingSurface(int surface, float length, float width, float thickness, int solid);

// The opening of a merge conveyor's drawing: the device's own transform pushed (the caller pops it),
// the container's say on what is drawn, and the connection points refreshed while the device is
// selected or changed.
template <class Device>
void BeginMergeConveyorDraw(Device& device, DrawingView* view, int showAll, int solid, int* drawLoads,
                            int* drawBody) {
    PushElementPlacement(&device);
    DrawViaContainer(&device, view, showAll, solid, drawLoads, drawBody);
    if (device.IsSelected() || device.IsModified()) {
        device.SetModified(0);
        device.ComputeConnectionPoints(view);
    }
}

// The opening of the drawing of a device placed by its reference points: false, with nothing
// pushed, when it is hidden and not everything is shown; else its placement pushed (the caller
// pops it), the container's say on what is drawn, and the reference points refreshed while the
// device is selected or changed.
template <class Device>
bool BeginReferencePointDraw(Device& device, DrawingView* view, int showAll, int solid, int* drawLoads,
                             int* drawBody) {
    if (!showAll && !device.IsVisible()) return false;
    *drawBody = PushPlacementAndDrawPrologue(&device, view, showAll, solid, drawLoads);
    if (device.IsSelected() || device.IsModified()) {
        device.SetModified(0);
        device.UpdateReferencePoints(view);
    }
    return true;
}
