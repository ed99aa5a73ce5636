#pragma once
// The wait cursor over the program's windows while a long piece of work runs on the user-interface
// thread. The window host says how it is shown; without one nothing is shown.
#include <functional>

// Installs how the cursor is put on and taken off again (an empty one: not shown); answers the
// one installed before.
std::function<void(bool on)> SetWaitCursorShower(std::function<void(bool on)> shower);

// The wait cursor for as long as the scope lasts.
class ScopedWaitCursor {
public:
    ScopedWaitCursor();
    ~ScopedWaitCursor();
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;
};
