#pragma once
// A string-keyed map whose values are owned pointers.
#include "fw/StringMap.h"

// Deletes every value of the map and empties it.
template <class V>
void DeleteValuesAndRemoveAll(CMapStringT<V*>& map) {
    CString key;
    V* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        delete value;
    }
    map.RemoveAll();
}
