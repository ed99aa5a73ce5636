/*
 * Stores and loads one state's record; both branches must keep the same field order, and the
 * format number read is not kept.
 */
#include "core/doc/GeneralOperationRateCalcValue.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CGeneralOperationRateCalcValue, CObject, VERSIONABLE_SCHEMA | 1)

void CGeneralOperationRateCalcValue::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_dTime << int32_t(m_nCount);
    } else {
        int32_t format = 0, count = 0;
        ar >> format >> m_dTime >> count;
        m_nCount = count;
    }
}
