#pragma once
// Test support: serves the sockets of the user-interface thread (the poll watcher) and the work the
// headless host was posted, as the program's event loop would, until done answers true; false when
// that does not happen within the time.
#include <chrono>
#include <functional>

#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/SocketWatch.h"

inline bool PumpSocketsUntil(CHeadlessUiHost& ui, const std::function<bool()>& done, int ms = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        ui.RunPosted();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        PumpSocketEvents(10);
    }
}
