/*
 * Keeps named lists of texts in a string map that owns them, and copies a list's members out on
 * request.
 */
#include "logic/GLZoneManager.h"

#include "fw/OwnedStringMap.h"
#include "fw/StringListObject.h"

KX_IMPLEMENT_SERIAL(CGLZoneManager, CGLElement, 1)

CGLZoneManager::~CGLZoneManager() { DeleteValuesAndRemoveAll(m_mapZones); }

int CGLZoneManager::GetZoneMembers(const CString& name, CStringList* out) {
    CObject* found = nullptr;
    // A zone stored as "Z:A" is asked for as "A".
    if (!out || !m_mapZones.Lookup(("Z:" + name).c_str(), found) || !found) return 0;
    for (const CString& member : static_cast<CStringListObject*>(found)->m_texts) out->AddTail(member);
    return out->IsEmpty() ? 0 : 1;
}

void CGLZoneManager::SetZone(const CString& name, const CStringList& members) {
    auto* list = new CStringListObject;
    for (const CString& member : members) list->m_texts.AddTail(member);
    CObject* previous = nullptr;
    // The map holds bare pointers, so the old list must be deleted before SetAt overwrites its
    // slot.
    if (m_mapZones.Lookup(name.c_str(), previous)) delete previous;
    m_mapZones.SetAt(name.c_str(), list);
}
