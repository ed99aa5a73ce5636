/*
 * Archives timetable entries and frees whole timetables. ClearArrivalScheduleMap walks the map and
 * hands each array to DeleteScheduleArray, which deletes the entries before the array holding
 * them.
 */
#include "wms/InTrackScheduleInfo.h"

#include <cstdint>

#include "fw/Archive.h"
#include "fw/ObArrayObject.h"

KX_IMPLEMENT_SERIAL(CInTrackScheduleInfo, CObject, 1)

void CInTrackScheduleInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(3) << int32_t(m_nState) << m_strFileName << m_strFolder << m_strTimeText << m_strDateText
           << m_dtRelease;
        return;
    }
    int32_t version = 0, state = 0;
    ar >> version >> state >> m_strFileName >> m_strFolder >> m_strTimeText;
    m_nState = state;
    // A version 1 record ends before this text and a version 2 record right after it; reading
    // further would consume the data that follows.
    if (version > 1) ar >> m_strDateText;
    if (version > 2) ar >> m_dtRelease;
}

void DeleteScheduleArray(CObject* array) {
    if (!array) return;
    CObArray& entries = static_cast<CObArrayObject*>(array)->m_objects;
    for (int i = 0; i < entries.GetSize(); ++i) delete entries[i];
    delete array;
}

void ClearArrivalScheduleMap(CMapStringToOb& map) {
    CString name;
    CObject* array = nullptr;
    for (POSITION p = map.GetStartPosition(); p;) {
        map.GetNextAssoc(p, name, array);
        DeleteScheduleArray(array);
    }
    // Until this call the map still holds pointers to the deleted arrays.
    map.RemoveAll();
}
