/*
 * Writes and reads the record in one fixed field order, passing the quantity through int32_t so
 * that its stored width is fixed.
 */
#include "wms/MissingProductInfo.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CMissingProductInfo, CObject, VERSIONABLE_SCHEMA | 1)

void CMissingProductInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_strProductCode << int32_t(m_nQuantity);
        return;
    }
    int32_t version = 0, quantity = 0;
    ar >> version >> m_strProductCode >> quantity;
    m_nQuantity = quantity;
}
