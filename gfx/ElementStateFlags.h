#pragma once
// The bits of an element's state-flag word and of the document's display options that decide how
// an element is drawn in the view's two passes. The element base names them in its own flag list.
#include "fw/Types.h"

// The element is transparent: its body is drawn in the transparent pass.
constexpr DWORD kElementStateTransparent = 0x2000;
// The element has a translucent overlay that it draws in the transparent pass.
constexpr DWORD kElementStateOverlay = 0x4000;
// Display option of the document: every device drawn, hidden ones included.
constexpr DWORD kDisplayAllDevices = 0x40;
