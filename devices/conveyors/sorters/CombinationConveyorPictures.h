#pragma once
// The sorting-line wizard's preview pictures (bitmaps 288, 289, 291, 294, 295, 296, 376, 377 and
// 378): above, the line seen from above with its branch lines drawn upwards (left side),
// downwards (right side) or both, and dimension arrows for the first and last length, the segment
// lengths, the width, the interval and the span of the branches; below, one branch line from the
// side with the horizontal branch part and its sloping segments. Drawn in pixels from the top-left
// corner of the preview area.
#include "fw/Types.h"
#include "fw/ui/DialogControl.h"

// The picture for the branch type and connection count; 0 outside 1 to 3.
UINT GetCombinationConveyorPictureId(int branchType, int connectionCount);
// False (nothing drawn) for another id.
bool DrawCombinationConveyorPicture(UINT bitmapId, ControlPicture& picture);
