#include "devices/storage/locations/LocationSortItem.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CLocationSortItem, CObject, VERSIONABLE_SCHEMA | 0)

void CLocationSortItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nBay) << int32_t(m_nLevel) << m_dDistance;
    } else {
        int32_t bay = 0, level = 0;
        ar >> bay >> level >> m_dDistance;
        m_nBay = bay;
        m_nLevel = level;
    }
}
