#pragma once
// The compact sorter's tray and output dialogs belong to the sorter's device family; the family
// hands the document their launcher when it is linked in, and the document's commands reach the
// dialogs through it.
#include "fw/Types.h"

class CGLElement;

struct SorterDialogLauncher {
    // TRUE for a curved or vertical sorter piece.
    BOOL (*isCurvedOrVertical)(CGLElement* sorter);
    // Each runs its dialog modally on the sorter piece.
    void (*runTrayDialog)(CGLElement* sorter);
    void (*runOutputDialog)(CGLElement* sorter);
};

// Each answers the launcher given before (null when none).
const SorterDialogLauncher* SetSorterDialogLauncher(const SorterDialogLauncher* launcher);
const SorterDialogLauncher* GetSorterDialogLauncher();
