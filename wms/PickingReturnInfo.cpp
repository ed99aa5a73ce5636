/*
 * Fills a picking return record from its caller and stores it in an archive, where a version
 * number precedes the values. The setter leaves the version alone.
 */
#include "wms/PickingReturnInfo.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CPickingReturnInfo, CObject, VERSIONABLE_SCHEMA | 1)

void CPickingReturnInfo::Set(const CString& device, const CString& location, const CString& barcode,
                             const CString& product, int pickingCount, int returnCount) {
    m_strReturnDevice = device;
    m_strReturnLocation = location;
    m_strReturnBarcode = barcode;
    m_strSyouhinCode = product;
    m_nPickingCount = pickingCount;
    m_nReturnCount = returnCount;
}

void CPickingReturnInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strReturnDevice << m_strReturnLocation << m_strReturnBarcode
           << m_strSyouhinCode << int32_t(m_nPickingCount) << int32_t(m_nReturnCount);
        return;
    }
    // The version is read only to move past it: the object keeps its own m_nVersion and writes
    // that at the next save.
    int32_t version = 0, picking = 0, returned = 0;
    ar >> version >> m_strReturnDevice >> m_strReturnLocation >> m_strReturnBarcode >> m_strSyouhinCode >> picking >>
        returned;
    m_nPickingCount = picking;
    m_nReturnCount = returned;
}
