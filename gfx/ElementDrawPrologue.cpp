/*
 * Turns state flags, display options and the current pass into a draw mode, then carries it out
 * through the caller's matrix callbacks and hands back what to draw.
 */
#include "gfx/ElementDrawPrologue.h"

ElementDrawDecision DecideElementDrawMode(DWORD stateFlags, DWORD displayOptions, bool inTransparentPass) {
    ElementDrawDecision d;
    if (displayOptions & kDisplayAllDevices) return d;
    if (inTransparentPass) {
        d.mode = DrawModeTransparentRedraw;
        d.drawChildren = 0;
        d.drawBody = 1;
        d.loadMatrix = true;
    } else if (stateFlags & kElementStateTransparent) {
        // Tested before the overlay flag, so an element with both flags (0x6000) is deferred and
        // its body waits for the transparent pass.
        d.mode = DrawModeDeferred;
        d.drawChildren = 1;
        d.drawBody = 0;
        d.saveMatrix = true;
    } else if (stateFlags & kElementStateOverlay) {
        d.mode = DrawModeOverlay;
        d.saveMatrix = true;
    }
    return d;
}

int RunElementDrawPrologue(DWORD stateFlags, DWORD displayOptions, bool inTransparentPass,
                           const std::function<void()>& saveMatrix,
                           const std::function<int()>& loadMatrix, int* drawChildren, int* drawBody) {
    ElementDrawDecision d = DecideElementDrawMode(stateFlags, displayOptions, inTransparentPass);
    if (d.saveMatrix && saveMatrix) saveMatrix();
    // A missing loadMatrix counts as no kept matrix.
    if (d.loadMatrix && !(loadMatrix && loadMatrix())) d.drawBody = 0;
    if (drawChildren) *drawChildren = d.drawChildren;
    if (drawBody) *drawBody = d.drawBody;
    return d.mode;
}
