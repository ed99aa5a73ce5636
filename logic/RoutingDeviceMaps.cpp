/*
 * Keeps maps from device names to elements in step with an element set: KeepDevicesOfSet prunes
 * them and uses RekeyDeviceEntry for the entries that stay.
 */
#include "logic/RoutingDeviceMaps.h"

#include "core/GLElement.h"
#include "core/OrderedStringMap.h"

void RekeyDeviceEntry(CMapStringToPtr& map, const CString& oldKey, const CString& newKey) {
    void* value = nullptr;
    if (oldKey == newKey || !map.Lookup(oldKey, value)) return;
    map.CMapStringToPtr::RemoveKey(oldKey);
    // SetAt overwrites an entry already held under newKey.
    map.CMapStringToPtr::SetAt(newKey, value);
}

void KeepDevicesOfSet(COrderedStringMap& map, const CObList& set,
                      const std::function<void(CGLElement*)>& onDropped) {
    // Keys are gathered first, because removing or re-keying entries during the walk would disturb
    // pos.
    CStringList removed, kept;
    CString key;
    void* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        (set.Find(static_cast<CObject*>(value)) ? kept : removed).AddTail(key);
    }
    for (const CString& k : removed) {
        map.Lookup(k, value);
        if (onDropped) onDropped(static_cast<CGLElement*>(value));
        map.RemoveKey(k);
    }
    for (const CString& k : kept) {
        map.Lookup(k, value);
        RekeyDeviceEntry(map, k, static_cast<CGLElement*>(value)->GetName());
    }
}
