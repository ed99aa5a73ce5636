#pragma once
// The desktop host's socket watching: a QSocketNotifier for reading and one for writing per watched
// socket, their signals running the callbacks from the event loop. Installed while a QtUiHost
// exists.
#include <map>
#include <memory>

#include "fw/ui/SocketWatch.h"

class QSocketNotifier;

class QtSocketWatcher : public SocketWatchHost {
public:
    QtSocketWatcher();
    ~QtSocketWatcher() override;
    UINT WatchSocket(int fd, unsigned events, Callback ready) override;
    void SetWatchedEvents(UINT id, unsigned events) override;
    void UnwatchSocket(UINT id) override;

private:
    struct Watch;
    void Fire(UINT id, unsigned events);
    std::map<UINT, std::unique_ptr<Watch>> m_watches;
    UINT m_nLastId = 0;
};

// Makes the Qt watcher the process's socket service while at least one caller holds it.
void HoldQtSocketWatcher();
void ReleaseQtSocketWatcher();
