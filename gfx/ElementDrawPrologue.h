#pragma once
// The draw prologue every element's draw operation runs before it draws its body: which draw mode
// the element is in for the view's current pass, whether it draws its children and its body, and
// whether it keeps or reloads its modelview matrix.
//
// The views render in two passes. In the opaque pass a transparent element (state flag 0x2000)
// keeps its matrix and draws its children but not its body; an element with a translucent overlay
// (0x4000) keeps its matrix and draws everything. In the transparent pass each of them reloads its
// kept matrix and draws only its body. With the document's display option 0x40 (every device
// drawn) there is no transparent pass and every element is drawn normally.
#include <functional>

#include "fw/Types.h"
#include "gfx/ElementStateFlags.h"

enum ElementDrawMode {
    DrawModeNormal = 0,
    DrawModeOverlay = 1,
    DrawModeDeferred = 2,
    DrawModeTransparentRedraw = 3,
};

// What the prologue decided for one element and pass.
struct ElementDrawDecision {
    int mode = DrawModeNormal;
    int drawChildren = 1;
    int drawBody = 1;
    bool saveMatrix = false;  // keep the current modelview matrix for the transparent pass
    bool loadMatrix = false;  // reload the kept matrix; without one the body is not drawn
};

// The decision from the element's state flags, the document's display options and the pass.
ElementDrawDecision DecideElementDrawMode(DWORD stateFlags, DWORD displayOptions, bool inTransparentPass);

// Runs the prologue: decides, calls saveMatrix or loadMatrix as decided (loadMatrix answers
// whether a valid kept matrix was loaded; when it was not, the body is not drawn and the caller's
// transform stays), and returns the mode with the two outputs set.
int RunElementDrawPrologue(DWORD stateFlags, DWORD displayOptions, bool inTransparentPass,
                           const std::function<void()>& saveMatrix,
                           const std::function<int()>& loadMatrix, int* drawChildren, int* drawBody);
