#include "fw/FileNotice.h"

#include <errno.h>
#include <pthread.h>
#include <strings.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace fw {

namespace file_notice_detail {
std::atomic<uint64_t> g_count{0};
}

namespace {

using file_notice_detail::g_count;

void CountNotice() { g_count.fetch_add(1, std::memory_order_acq_rel); }

// File names compare as the path resolution (fw/Path.h) finds a name without regard to case.
bool SameNameFolded(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// "/a/b/name" -> "/a/b" and "name"; "/name" -> "/" and "name".
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const size_t slash = path.find_last_of('/');
    folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    name = path.substr(slash + 1);
}

constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// The watches of the program and the thread that reads their notices. Made once and never
// destroyed: the thread may still be waiting when the program ends.
class Watcher {
public:
    // False when the system gives no notices at all.
    bool Start() {
        m_fd = inotify_init1(IN_CLOEXEC);
        if (m_fd < 0) return false;
        std::thread([this] { Run(); }).detach();
        return true;
    }

    bool Watch(const std::string& path) {
        std::string folder, name;
        SplitPath(path, folder, name);
        if (name.empty()) return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_broken) return false;
        auto at = m_byFolder.find(folder);
        int wd = at == m_byFolder.end() ? -1 : at->second;
        if (wd < 0) {
            wd = inotify_add_watch(m_fd, folder.c_str(), kFolderEvents);
            if (wd < 0) return false;
            m_byFolder[folder] = wd;  // one folder may be reached by several paths: one watch
            m_folders[wd].paths.push_back(folder);
        }
        std::vector<std::string>& names = m_folders[wd].names;
        for (const std::string& n : names)
            if (SameNameFolded(n, name)) return true;
        names.push_back(name);
        return true;
    }

    bool IsWatched(const std::string& path) {
        std::string folder, name;
        SplitPath(path, folder, name);
        std::lock_guard<std::mutex> lock(m_mutex);
        auto at = m_byFolder.find(folder);
        if (at == m_byFolder.end()) return false;
        for (const std::string& n : m_folders[at->second].names)
            if (SameNameFolded(n, name)) return true;
        return false;
    }

    // A forked child has no thread reading the notices: it drops the watches it inherited.
    void Abandon() {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }

private:
    struct Folder {
        std::vector<std::string> paths;  // the folder names that lead to it
        std::vector<std::string> names;  // the files watched in it
    };

    void Run() {
        alignas(inotify_event) char buffer[16 * 1024];
        for (;;) {
            const ssize_t n = read(m_fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // No more notices can come: every watch is gone, and readers look for themselves.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_broken = true;
                m_byFolder.clear();
                m_folders.clear();
                CountNotice();
                return;
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                Take(*event);
            }
        }
    }

    // Called with the lock held.
    void Take(const inotify_event& event) {
        if (event.mask & IN_Q_OVERFLOW) {
            CountNotice();  // notices were lost: any watched file may have changed
            return;
        }
        auto folder = m_folders.find(event.wd);
        if (folder == m_folders.end()) return;
        if (event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
            // The folder is gone from where it was watched: the next look watches the path again.
            if (!(event.mask & IN_IGNORED)) inotify_rm_watch(m_fd, event.wd);
            for (const std::string& path : folder->second.paths) m_byFolder.erase(path);
            m_folders.erase(folder);
            CountNotice();
            return;
        }
        if (event.len == 0) return;
        const std::string_view name(event.name, strnlen(event.name, event.len));
        for (const std::string& n : folder->second.names) {
            if (SameNameFolded(n, name)) {
                CountNotice();
                return;
            }
        }
    }

    int m_fd = -1;
    std::mutex m_mutex;
    bool m_broken = false;
    std::unordered_map<std::string, int> m_byFolder;
    std::unordered_map<int, Folder> m_folders;
};

// The program's watcher, made by the first watch; null until then, and in a forked child until
// its first watch.
std::mutex g_startMutex;
Watcher* g_watcher = nullptr;
Watcher* g_abandoned = nullptr;  // a forked child's inherited watcher, kept (not destroyed) as it was
bool g_unavailable = false;  // the system refused to give notices

void BeforeFork() { g_startMutex.lock(); }
void AfterForkInParent() { g_startMutex.unlock(); }
void AfterForkInChild() {
    g_startMutex.unlock();
    if (g_watcher) g_watcher->Abandon();  // its lock may be held by a thread the child lacks
    if (g_watcher) g_abandoned = g_watcher;
    g_watcher = nullptr;
    CountNotice();
}

Watcher* TheWatcher(bool start) {
    std::lock_guard<std::mutex> lock(g_startMutex);
    if (!g_watcher && start && !g_unavailable) {
        static const bool forkHandled = pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild) == 0;
        (void)forkHandled;
        auto* watcher = new Watcher;
        if (watcher->Start()) {
            g_watcher = watcher;
        } else {
            delete watcher;
            g_unavailable = true;
        }
    }
    return g_watcher;
}

} // namespace

bool WatchFile(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    Watcher* watcher = TheWatcher(true);
    return watcher && watcher->Watch(path);
}

bool IsFileWatched(const std::string& path) {
    Watcher* watcher = TheWatcher(false);
    return watcher && watcher->IsWatched(path);
}

} // namespace fw
