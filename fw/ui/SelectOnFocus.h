#pragma once
// The style of an edit of a dialog model whose whole text is selected when it gets the focus, by
// a click into it as by Tab.
#include "fw/Types.h"

constexpr DWORD StyleSelectOnFocus = 0x10000;
