#pragma once
// Changes a settings file as another program would, then waits until the profile layer can see
// the change: when the file is watched, for the notice to arrive and for the notices to settle
// (no new one for 100 ms; at most 5 s in all, false when none came). A file the layer does not
// watch is seen by the next read at once.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "common/FileBytes.h"
#include "fw/FileNotice.h"
#include "fw/ProfileFile.h"
#include "fw/ProfileLooks.h"

inline bool ChangeSettingsFromOutside(const std::string& path, const std::function<void()>& change) {
    using Clock = std::chrono::steady_clock;
    const bool watched = fw::IsProfileWatched(path.c_str()) || fw::IsFileWatched(path);
    const uint64_t before = fw::FileNoticeCount();
    change();
    if (!watched) return true;
    const auto giveUp = Clock::now() + std::chrono::seconds(5);
    while (fw::FileNoticeCount() == before) {
        if (Clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One change may send several notices (truncated, written, closed): wait for the last.
    uint64_t seen = fw::FileNoticeCount();
    auto quietSince = Clock::now();
    while (Clock::now() - quietSince < std::chrono::milliseconds(100) && Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (fw::FileNoticeCount() != seen) {
            seen = fw::FileNoticeCount();
            quietSince = Clock::now();
        }
    }
    return true;
}

// The file written again in place.
inline bool WriteSettingsFromOutside(const std::string& path, const std::string& bytes) {
    return ChangeSettingsFromOutside(path, [&] { WriteBytes(path, bytes); });
}

// A new file written beside it and renamed over it, as editors save.
inline bool ReplaceSettingsFromOutside(const std::string& path, const std::string& bytes) {
    return ChangeSettingsFromOutside(path, [&] {
        const std::string fresh = path + ".new";
        WriteBytes(fresh, bytes);
        std::rename(fresh.c_str(), path.c_str());
    });
}
