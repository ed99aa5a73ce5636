#include "qt/QtSocketWatcher.h"

#include <QSocketNotifier>

#include "qt/QtDesktopThread.h"

// Calls from another thread come while the desktop thread waits for that thread (a model being
// read), so the watches are never used by two threads at once; only Qt's notifiers have to be
// made, changed and let go on the desktop thread.
struct QtSocketWatcher::Watch {
    int fd = -1;
    unsigned events = 0;
    std::unique_ptr<QSocketNotifier> read, write;
    Callback ready;
};

namespace {
// Lets a notifier go on the desktop thread: off, and deleted once the event loop is back (it may be
// the one whose signal runs now).
void LetGo(std::unique_ptr<QSocketNotifier> notifier) {
    if (!notifier) return;
    QSocketNotifier* n = notifier.release();
    auto letGo = [n] {
        n->setEnabled(false);
        n->deleteLater();
    };
    if (OnDesktopThread()) letGo();
    else LaterOnDesktopThread(n, letGo);
}
}  // namespace

QtSocketWatcher::QtSocketWatcher() : m_handOver(std::make_unique<QObject>()) {}

QtSocketWatcher::~QtSocketWatcher() = default;

UINT QtSocketWatcher::WatchSocket(int fd, unsigned events, Callback ready) {
    const UINT id = ++m_nLastId == 0 ? ++m_nLastId : m_nLastId;
    auto watch = std::make_unique<Watch>();
    watch->fd = fd;
    watch->events = events;
    watch->ready = std::move(ready);
    m_watches[id] = std::move(watch);
    if (OnDesktopThread()) ApplyWatch(id);
    else LaterOnDesktopThread(m_handOver.get(), [this, id] { ApplyWatch(id); });
    return id;
}

void QtSocketWatcher::ApplyWatch(UINT id) {
    auto at = m_watches.find(id);
    if (at == m_watches.end()) return;
    Watch& watch = *at->second;
    if (!watch.read) {
        watch.read = std::make_unique<QSocketNotifier>(watch.fd, QSocketNotifier::Read);
        watch.write = std::make_unique<QSocketNotifier>(watch.fd, QSocketNotifier::Write);
        QObject::connect(watch.read.get(), &QSocketNotifier::activated, [this, id] { Fire(id, kSocketReadable); });
        QObject::connect(watch.write.get(), &QSocketNotifier::activated, [this, id] { Fire(id, kSocketWritable); });
    }
    watch.read->setEnabled((watch.events & kSocketReadable) != 0);
    watch.write->setEnabled((watch.events & kSocketWritable) != 0);
}

void QtSocketWatcher::SetWatchedEvents(UINT id, unsigned events) {
    auto at = m_watches.find(id);
    if (at == m_watches.end()) return;
    at->second->events = events;
    if (OnDesktopThread()) ApplyWatch(id);
    else LaterOnDesktopThread(m_handOver.get(), [this, id] { ApplyWatch(id); });
}

void QtSocketWatcher::UnwatchSocket(UINT id) {
    auto at = m_watches.find(id);
    if (at == m_watches.end()) return;
    LetGo(std::move(at->second->read));
    LetGo(std::move(at->second->write));
    m_watches.erase(at);
}

void QtSocketWatcher::Fire(UINT id, unsigned events) {
    auto at = m_watches.find(id);
    if (at == m_watches.end()) return;
    Callback ready = at->second->ready;  // a copy: the callback may end its own watch
    ready(events);
}

namespace {

int g_holders = 0;
QtSocketWatcher* g_watcher = nullptr;
SocketWatchHost* g_previous = nullptr;

} // namespace

void HoldQtSocketWatcher() {
    if (g_holders++ > 0) return;
    g_watcher = new QtSocketWatcher;
    g_previous = SetSocketWatchHost(g_watcher);
}

void ReleaseQtSocketWatcher() {
    if (g_holders == 0 || --g_holders > 0) return;
    SetSocketWatchHost(g_previous);
    delete g_watcher;
    g_watcher = nullptr;
}
