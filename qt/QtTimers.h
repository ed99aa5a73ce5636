#pragma once
// The Qt hosts keep their timers in maps by key.
#include <QTimer>

// Stops the timer kept under the key and lets it go later (it may be the one firing now); a key
// that is not kept changes nothing.
template <class Map, class Key>
void DropKeptTimer(Map& timers, const Key& key) {
    auto it = timers.find(key);
    if (it == timers.end()) return;
    it->second->stop();
    it->second->deleteLater();
    timers.erase(it);
}
