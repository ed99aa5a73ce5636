#pragma once
// What the routing devices with next- and previous-device maps (the intelligent point and the
// batch device) do alike to those maps: entries re-keyed under a new name, and the maps kept to
// the elements of a set.
#include <functional>

#include "fw/List.h"
#include "fw/String.h"
#include "fw/StringMap.h"

class CGLElement;
class COrderedStringMap;

// The map's entry re-keyed under a new key with the plain map's operations, so that an ordered
// map keeps its entry's place in its order list.
void RekeyDeviceEntry(CMapStringToPtr& map, const CString& oldKey, const CString& newKey);

// Entries whose element is not in the set leave the map (onDropped hears of each element first);
// the others follow their element's new name.
void KeepDevicesOfSet(COrderedStringMap& map, const CObList& set,
                      const std::function<void(CGLElement*)>& onDropped = nullptr);
