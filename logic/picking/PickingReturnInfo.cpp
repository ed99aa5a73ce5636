/*
 * Keeps where split-case pieces go back to, along with the picked and returned quantities, as
 * values that are set, read and archived together. SetValues and GetValues share one argument
 * order, while the archive uses another.
 */
#include "logic/picking/PickingReturnInfo.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CPickingReturnInfo, CObject, VERSIONABLE_SCHEMA | 1)

CPickingReturnInfo::CPickingReturnInfo(const CPickingReturnInfo& other) : CObject() {
    // Init provides the layout version, which SetValues leaves alone.
    Init();
    SetValues(other.m_strReturnDevice, other.m_strReturnLocation, other.m_strReturnBarcode, other.m_strSyouhinCode,
              other.m_nPickingCount, other.m_nReturnCount);
}

void CPickingReturnInfo::Init() {
    m_strSyouhinCode = m_strReturnDevice = m_strReturnLocation = m_strReturnBarcode = "";
    m_nPickingCount = m_nReturnCount = 0;
    m_nDataVersion = 1;
}

// Four texts in a row share one type, so the compiler cannot catch a swap; callers must keep the
// order device, location, barcode, product code.
void CPickingReturnInfo::SetValues(CString returnDevice, CString returnLocation, CString returnBarcode,
                                   CString syouhinCode, int pickingCount, int returnCount) {
    m_strReturnDevice = returnDevice;
    m_strReturnLocation = returnLocation;
    m_strReturnBarcode = returnBarcode;
    m_strSyouhinCode = syouhinCode;
    m_nPickingCount = pickingCount;
    m_nReturnCount = returnCount;
}

void CPickingReturnInfo::GetValues(CString& returnDevice, CString& returnLocation, CString& returnBarcode,
                                   CString& syouhinCode, int& pickingCount, int& returnCount) const {
    returnDevice = m_strReturnDevice;
    returnLocation = m_strReturnLocation;
    returnBarcode = m_strReturnBarcode;
    syouhinCode = m_strSyouhinCode;
    pickingCount = m_nPickingCount;
    returnCount = m_nReturnCount;
}

void CPickingReturnInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The product code leads the record although it is the fourth argument of SetValues. The
        // loading branch reads in this same order, and changing one side alone would shift the
        // texts.
        ar << int32_t(1) << m_strSyouhinCode << m_strReturnDevice << m_strReturnLocation << m_strReturnBarcode
           << int32_t(m_nPickingCount) << int32_t(m_nReturnCount);
        return;
    }
    // Counts pass through 32-bit locals, matching the width written.
    int32_t version = 0, picking = 0, returned = 0;
    ar >> version >> m_strSyouhinCode >> m_strReturnDevice >> m_strReturnLocation >> m_strReturnBarcode >> picking >>
        returned;
    m_nPickingCount = picking;
    m_nReturnCount = returned;
}
