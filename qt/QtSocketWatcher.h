#pragma once
// The desktop host's socket watching: a QSocketNotifier for reading and one for writing per watched
// socket, their signals running the callbacks from the event loop. Installed while a QtUiHost
// exists. A watch asked on another thread (a device connecting while its model is read) gets its
// id at once and its notifiers on the desktop thread once the event loop is back.
#include <map>
#include <memory>

#include "fw/ui/SocketWatch.h"

class QObject;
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
    // Makes the watch's notifiers, or brings them to the events asked (on the desktop thread).
    void ApplyWatch(UINT id);
    std::map<UINT, std::unique_ptr<Watch>> m_watches;
    UINT m_nLastId = 0;
    // Carries the calls of other threads over to the desktop thread; goes first with the watcher.
    std::unique_ptr<QObject> m_handOver;
};

// Makes the Qt watcher the process's socket service while at least one caller holds it.
void HoldQtSocketWatcher();
void ReleaseQtSocketWatcher();
