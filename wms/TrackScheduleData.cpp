/*
 * Looks up, creates, deletes and archives the slips of a schedule entry under the route the entry
 * has at the moment of the call, so a slip made under one route is not found once m_strRoute
 * changes.
 */
#include "wms/TrackScheduleData.h"

#include <cstdint>

#include "fw/Archive.h"
#include "fw/OwnedStringMap.h"
#include "fw/StringMapObject.h"
#include "wms/Denpyou.h"
#include "wms/OwnedRecords.h"

KX_IMPLEMENT_SERIAL(CTrackScheduleData, CObject, VERSIONABLE_SCHEMA | 1)

CDenpyou* CTrackScheduleData::GetSlip() const {
    CObject* slip = nullptr;
    return m_mapSlips.Lookup(m_strRoute, slip) ? static_cast<CDenpyou*>(slip) : nullptr;
}

CDenpyou* CTrackScheduleData::GetOrCreateSlip() {
    if (CDenpyou* slip = GetSlip()) return slip;
    auto* slip = new CDenpyou;
    m_mapSlips.SetAt(m_strRoute, slip);
    return slip;
}

void CTrackScheduleData::DeleteSlips() { DeleteValuesAndRemoveAll(m_mapSlips); }

void CTrackScheduleData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_strRoute << m_strId << m_strBerth << int32_t(m_nFlags) << m_dtShipTime;
        SerializeStringList(ar, m_listOrderFileIds);
        SerializeStringToObMap(ar, m_mapSlips);
        return;
    }
    int32_t version = 0, flags = 0;
    ar >> version >> m_strRoute >> m_strId >> m_strBerth >> flags >> m_dtShipTime;
    m_nFlags = flags;
    m_listOrderFileIds.RemoveAll();
    SerializeStringList(ar, m_listOrderFileIds);
    // The map holds plain pointers, so the slips of an entry that is read over are deleted first;
    // replacing the pointers alone would leak them.
    DeleteSlips();
    ReadOwnedRecordMap(ar, m_mapSlips, RUNTIME_CLASS(CDenpyou));
}
