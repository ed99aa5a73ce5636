/*
 * Archives a station with its owned conveyors and looks conveyors up by name.
 */
#include "devices/buffers/ShkoStation.h"

#include <cstdint>

#include "devices/buffers/ShkoConv.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CShkoStation, CObject, VERSIONABLE_SCHEMA | 1)

CShkoStation::~CShkoStation() {
    m_pCursor = nullptr;
    while (!m_Conveyors.IsEmpty()) delete m_Conveyors.RemoveHead();
}

void CShkoStation::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_bBusy) << m_strStationCode;
    } else {
        int32_t busy = 0;
        ar >> busy >> m_strStationCode;
        m_bBusy = busy;
        // The cursor is not archived, so one set before loading must not outlast it.
        m_pCursor = nullptr;
    }
    SerializeOwnedObList(ar, m_Conveyors, RUNTIME_CLASS(CShkoConv));
}

// The first match in list order wins, and the station keeps ownership.
CShkoConv* CShkoStation::FindConveyor(const CString& name) const {
    for (CObject* o : m_Conveyors)
        if (auto* conv = static_cast<CShkoConv*>(o); conv->m_strConvName == name) return conv;
    return nullptr;
}
