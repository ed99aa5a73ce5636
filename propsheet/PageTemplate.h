#pragma once
// A page's dialog template as a table: one row per control, in control (tab) order.
#include <cstddef>

#include "fw/ui/Dialog.h"

struct PageControl {
    UINT id;
    ControlKind kind;
    const char* text;
    UiRect rect;  // dialog units: left, top, right, bottom
    DWORD style;
};

// Adds the rows' controls to the dialog, in order.
template <size_t N>
void AddPageControls(CDialog& dialog, const PageControl (&rows)[N]) {
    for (const PageControl& c : rows) dialog.AddControl(c.id, c.kind, c.text, c.rect, c.style);
}
