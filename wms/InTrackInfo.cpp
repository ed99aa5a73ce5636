/*
 * Archives three integers and a text; with no version word to tell layouts apart, loading must
 * follow the storing order exactly.
 */
#include "wms/InTrackInfo.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(InTrackInfo, CObject, 1)

void InTrackInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nFirst) << int32_t(m_nSecond) << m_strText << int32_t(m_nThird);
        return;
    }
    int32_t first = 0, second = 0, third = 0;
    ar >> first >> second >> m_strText >> third;
    m_nFirst = first;
    m_nSecond = second;
    m_nThird = third;
}
