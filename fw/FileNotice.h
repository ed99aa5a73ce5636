#pragma once
// Change notices for single files, through an inotify watch on the folder that holds each file:
// a file written in place, replaced by renaming, created, removed, or given a new mode or time
// counts as changed, and so does the folder itself moved or removed. One thread reads the notices
// for the whole program and counts them; a reader compares that count with the one it saw when it
// last looked at its file, which costs no system call.
#include <atomic>
#include <cstdint>
#include <string>

namespace fw {

namespace file_notice_detail {
extern std::atomic<uint64_t> g_count;
}

// Counts the notices for every watched file, and every watch lost: a reader that took the count
// before it last looked at a watched file needs to look again only once the count has moved.
inline uint64_t FileNoticeCount() { return file_notice_detail::g_count.load(std::memory_order_acquire); }

// Watches the file at the absolute path: its folder, for its name without regard to ASCII case.
// True when a watch stands (set now or before); false when none can be set (the folder is
// missing, the file system gives no notices, the system's watch limit is reached), and the
// caller must look at the file itself. A watch that is lost later moves the count, so the next
// look asks again.
bool WatchFile(const std::string& path);

// Whether a watch stands for the file at the absolute path.
bool IsFileWatched(const std::string& path);

} // namespace fw
