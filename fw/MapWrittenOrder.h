#pragma once
// Reading a map record enters its entries in the order they were written, so that each hash bucket
// holds them newest first: written again as read, the map gives other bytes. Entered again in the
// order the map then iterates, every bucket holds its entries as they were written, and the map
// saves again into the same bytes.
#include <utility>
#include <vector>

#include "fw/StringMap.h"

template <class V>
void EnterInWrittenOrder(CMapStringT<V>& map) {
    std::vector<std::pair<CString, V>> entries;
    entries.reserve(size_t(map.GetCount()));
    CString key;
    V value{};
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        entries.emplace_back(key, value);
    }
    map.RemoveAll();
    for (const auto& [name, held] : entries) map.SetAt(name, held);
}
