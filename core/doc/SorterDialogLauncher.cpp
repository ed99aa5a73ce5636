/*
 * Holds one borrowed launcher pointer; it must stay valid while registered, and the setter's
 * answer lets a caller restore the previous one.
 */
#include "core/doc/SorterDialogLauncher.h"

namespace {
const SorterDialogLauncher* g_launcher = nullptr;
}  // namespace

const SorterDialogLauncher* SetSorterDialogLauncher(const SorterDialogLauncher* launcher) {
    const SorterDialogLauncher* previous = g_launcher;
    g_launcher = launcher;
    return previous;
}

const SorterDialogLauncher* GetSorterDialogLauncher() { return g_launcher; }
