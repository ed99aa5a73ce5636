#include "qt/QtSocketWatcher.h"

#include <QSocketNotifier>

struct QtSocketWatcher::Watch {
    std::unique_ptr<QSocketNotifier> read, write;
    Callback ready;
};

QtSocketWatcher::QtSocketWatcher() = default;

QtSocketWatcher::~QtSocketWatcher() = default;

UINT QtSocketWatcher::WatchSocket(int fd, unsigned events, Callback ready) {
    const UINT id = ++m_nLastId == 0 ? ++m_nLastId : m_nLastId;
    auto watch = std::make_unique<Watch>();
    watch->ready = std::move(ready);
    watch->read = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    watch->write = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    QObject::connect(watch->read.get(), &QSocketNotifier::activated, [this, id] { Fire(id, kSocketReadable); });
    QObject::connect(watch->write.get(), &QSocketNotifier::activated, [this, id] { Fire(id, kSocketWritable); });
    m_watches[id] = std::move(watch);
    SetWatchedEvents(id, events);
    return id;
}

void QtSocketWatcher::SetWatchedEvents(UINT id, unsigned events) {
    auto at = m_watches.find(id);
    if (at == m_watches.end()) return;
    at->second->read->setEnabled((events & kSocketReadable) != 0);
    at->second->write->setEnabled((events & kSocketWritable) != 0);
}

void QtSocketWatcher::UnwatchSocket(UINT id) {
    auto at = m_watches.find(id);
    if (at == m_watches.end()) return;
    at->second->read->setEnabled(false);
    at->second->write->setEnabled(false);
    // The notifier may be the one whose signal runs now: it goes once the event loop is back.
    at->second->read.release()->deleteLater();
    at->second->write.release()->deleteLater();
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
