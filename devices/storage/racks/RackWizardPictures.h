#pragma once
// The rack creation wizard's pictures: top views of the three layouts (bitmaps 292, 293 and 375,
// 400 x 320 pixels), one rack in perspective (373, 400 x 320) and the side of a rack with its level
// heights (374, 170 x 360), drawn in pixels from the top-left corner.
#include "fw/Types.h"
#include "fw/ui/DialogControl.h"

// False (nothing drawn) for another id.
bool DrawRackWizardPicture(UINT bitmapId, ControlPicture& picture);
