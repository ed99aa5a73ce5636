/*
 * Archives the values of one shipping label in a fixed order; loading reads past the version, so
 * m_nVersion keeps its present value.
 */
#include "wms/LabelInfoOfOneLabel.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CLabelInfoOfOneLabel, CObject, VERSIONABLE_SCHEMA | 1)

void CLabelInfoOfOneLabel::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strShippingNo << m_strCartonType << int32_t(m_nCount);
        return;
    }
    int32_t version = 0, count = 0;
    ar >> version;
    m_strShippingNo = ar.ReadString();
    m_strCartonType = ar.ReadString();
    ar >> count;
    m_nCount = count;
}
