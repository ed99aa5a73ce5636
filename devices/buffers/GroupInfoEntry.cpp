/*
 * Keeps one group's stations and cranes, stores and reads them with the group number, and finds
 * either by its text. The entry deletes what its two lists hold when it is destroyed, so pointers
 * from the Find methods end with it.
 */
#include "devices/buffers/GroupInfoEntry.h"

#include <cstdint>

#include "devices/buffers/AutoWHLocation.h"
#include "devices/buffers/ShkoStation.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CGroupInfoEntry, CObject, VERSIONABLE_SCHEMA | 1)

CGroupInfoEntry::~CGroupInfoEntry() {
    while (!m_Stations.IsEmpty()) delete m_Stations.RemoveHead();
    while (!m_Cranes.IsEmpty()) delete m_Cranes.RemoveHead();
}

void CGroupInfoEntry::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nGroupNo);
    } else {
        int32_t group = 0;
        ar >> group;
        m_nGroupNo = group;
    }
    // Runs for storing and reading alike; swapping the two lists would make records already stored
    // unreadable.
    SerializeOwnedObList(ar, m_Stations, RUNTIME_CLASS(CShkoStation));
    SerializeOwnedObList(ar, m_Cranes, RUNTIME_CLASS(CAutoWHLocation));
}

CShkoStation* CGroupInfoEntry::FindStation(const CString& code) const {
    for (CObject* o : m_Stations)
        if (auto* station = static_cast<CShkoStation*>(o); station->m_strStationCode == code) return station;
    return nullptr;
}

CAutoWHLocation* CGroupInfoEntry::FindCrane(const CString& name) const {
    for (CObject* o : m_Cranes)
        if (auto* crane = static_cast<CAutoWHLocation*>(o); crane->m_strCraneName == name) return crane;
    return nullptr;
}
