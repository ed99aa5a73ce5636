/*
 * Keeps one process-wide callback, which each ScopedWaitCursor calls with true on entry and false
 * on exit.
 */
#include "fw/ui/WaitCursor.h"

#include <utility>

namespace {
std::function<void(bool)>& Shower() {
    // Being local to the function, it is constructed before its first use, even during static
    // initialisation.
    static std::function<void(bool)> shower;
    return shower;
}
} // namespace

std::function<void(bool on)> SetWaitCursorShower(std::function<void(bool on)> shower) {
    return std::exchange(Shower(), std::move(shower));
}

ScopedWaitCursor::ScopedWaitCursor() {
    if (Shower()) Shower()(true);
}

ScopedWaitCursor::~ScopedWaitCursor() {
    if (Shower()) Shower()(false);
}
