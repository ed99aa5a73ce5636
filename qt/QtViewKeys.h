#pragma once
// The program's key codes of Qt's key events.
#include "fw/Types.h"

class QKeyEvent;

// The view's key code of a key event; 0 for keys the view does not know.
UINT ViewKeyOf(const QKeyEvent* event);
