#include "fw/ui/SocketWatch.h"

#include <poll.h>

#include <cerrno>
#include <map>
#include <vector>

namespace {

// Watches served by poll(2), run when someone pumps them.
class PollSocketWatcher : public SocketWatchHost {
public:
    UINT WatchSocket(int fd, unsigned events, Callback ready) override {
        const UINT id = ++m_nLastId == 0 ? ++m_nLastId : m_nLastId;
        m_watches[id] = Watch{fd, events, std::move(ready)};
        return id;
    }
    void SetWatchedEvents(UINT id, unsigned events) override {
        auto at = m_watches.find(id);
        if (at != m_watches.end()) at->second.events = events;
    }
    void UnwatchSocket(UINT id) override { m_watches.erase(id); }

    int Pump(int timeoutMs) {
        std::vector<pollfd> polled;
        std::vector<UINT> ids;
        for (const auto& [id, watch] : m_watches) {
            if (!watch.events) continue;
            short asked = 0;
            if (watch.events & kSocketReadable) asked |= POLLIN;
            if (watch.events & kSocketWritable) asked |= POLLOUT;
            polled.push_back(pollfd{watch.fd, asked, 0});
            ids.push_back(id);
        }
        if (polled.empty()) return 0;
        int n = 0;
        do {
            n = ::poll(polled.data(), polled.size(), timeoutMs < 0 ? 0 : timeoutMs);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) return 0;
        int run = 0;
        for (size_t i = 0; i < polled.size(); ++i) {
            const short got = polled[i].revents;
            if (!got) continue;
            // A callback may have ended this watch, or another one, meanwhile.
            auto at = m_watches.find(ids[i]);
            if (at == m_watches.end()) continue;
            unsigned events = 0;
            if (got & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) events |= kSocketReadable;
            if (got & (POLLOUT | POLLERR | POLLHUP)) events |= kSocketWritable;
            events &= at->second.events;
            if (!events) continue;
            Callback ready = at->second.ready;  // a copy: the callback may end its own watch
            ready(events);
            ++run;
        }
        return run;
    }
    int Count() const { return int(m_watches.size()); }

private:
    struct Watch {
        int fd;
        unsigned events;
        Callback ready;
    };
    std::map<UINT, Watch> m_watches;
    UINT m_nLastId = 0;
};

PollSocketWatcher& Poller() {
    static PollSocketWatcher poller;
    return poller;
}

SocketWatchHost* g_host = nullptr;

} // namespace

SocketWatchHost& GetSocketWatchHost() { return g_host ? *g_host : Poller(); }

SocketWatchHost* SetSocketWatchHost(SocketWatchHost* host) {
    SocketWatchHost* previous = g_host;
    g_host = host;
    return previous;
}

int PumpSocketEvents(int timeoutMs) { return Poller().Pump(timeoutMs); }

int CountPolledSockets() { return Poller().Count(); }
