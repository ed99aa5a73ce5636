/*
 * Holds one picking line and moves its fourteen values between callers, other records and an
 * archive. SetValues owns the table of attribute names; SetValuesByName packs its loose arguments
 * into a temporary record and goes through that same table, so a name is spelled in one place. The
 * basic setter and getter cover the first six values and the wider calls build on them. Serialize
 * has its own fixed order, which must stay in step between its storing and loading halves.
 */
#include "logic/picking/PickingInfo.h"

#include <cstdint>

#include "fw/Archive.h"

// The layout of a record is told apart by the version number that Serialize writes itself, not by
// the schema number given here.
KX_IMPLEMENT_SERIAL(CPickingInfo, CObject, VERSIONABLE_SCHEMA | 1)

CPickingInfo::CPickingInfo(const CPickingInfo& other)
    : CObject(),
      m_strLocation(other.m_strLocation),
      m_strSyouhinCode(other.m_strSyouhinCode),
      m_nPickingCount(other.m_nPickingCount),
      m_nStockCount(other.m_nStockCount),
      m_nOuterCount(other.m_nOuterCount),
      m_strCaseID(other.m_strCaseID),
      m_strDestBarcode(other.m_strDestBarcode),
      m_strDestDevice(other.m_strDestDevice),
      m_strDestLocation(other.m_strDestLocation),
      m_fPickingTime(other.m_fPickingTime),
      m_strKubun1(other.m_strKubun1),
      m_strKubun2(other.m_strKubun2),
      m_strKubun3(other.m_strKubun3),
      m_strShiwakeCode(other.m_strShiwakeCode),
      m_nDataVersion(4) {}

// Runs from the constructor, so a new record starts with empty texts and zero counts; fields that
// an older archive record lacks then stay at these defaults.
void CPickingInfo::Init() {
    m_strLocation = m_strSyouhinCode = m_strCaseID = "";
    m_nPickingCount = m_nStockCount = m_nOuterCount = 0;
    m_strDestBarcode = m_strDestDevice = m_strDestLocation = "";
    m_fPickingTime = 0;
    m_strKubun1 = m_strKubun2 = m_strKubun3 = m_strShiwakeCode = "";
    // Equals the number that Serialize writes. When the layout grows, raise it here, in the copy
    // constructor, in the class default and in Serialize together.
    m_nDataVersion = 4;
}

bool CPickingInfo::SetValues(const CString& attribute, const CPickingInfo& values) {
    const bool all = attribute.IsEmpty() || attribute == "ALL";
    bool known = all;
    // Each call below offers one field. With "KUBUN2" thirteen calls return at once, one assigns
    // m_strKubun2 and sets known; with "kubun2" none matches and the result is false.
    auto take = [&](const char* name, auto& field, const auto& value) {
        if (!all && attribute != name) return;
        field = value;
        // For "ALL" or an empty attribute known is already true, so this matters when a single
        // name is matched.
        known = true;
    };
    take("LOCATION", m_strLocation, values.m_strLocation);
    take("SYOUHIN_CODE", m_strSyouhinCode, values.m_strSyouhinCode);
    take("PICKING_COUNT", m_nPickingCount, values.m_nPickingCount);
    take("STOCK_COUNT", m_nStockCount, values.m_nStockCount);
    take("OUTER_COUNT", m_nOuterCount, values.m_nOuterCount);
    take("CASE_ID", m_strCaseID, values.m_strCaseID);
    take("DEST_BARCODE", m_strDestBarcode, values.m_strDestBarcode);
    take("DEST_DEVICE", m_strDestDevice, values.m_strDestDevice);
    take("DEST_LOCATION", m_strDestLocation, values.m_strDestLocation);
    take("PICKING_TIME", m_fPickingTime, values.m_fPickingTime);
    take("KUBUN1", m_strKubun1, values.m_strKubun1);
    take("KUBUN2", m_strKubun2, values.m_strKubun2);
    take("KUBUN3", m_strKubun3, values.m_strKubun3);
    take("SHIWAKE_CODE", m_strShiwakeCode, values.m_strShiwakeCode);
    return known;
}

void CPickingInfo::SetBasicValues(CString location, CString syouhinCode, int pickingCount, int stockCount,
                                  int outerCount, CString caseID) {
    m_strLocation = location;
    m_strSyouhinCode = syouhinCode;
    m_nPickingCount = pickingCount;
    m_nStockCount = stockCount;
    m_nOuterCount = outerCount;
    m_strCaseID = caseID;
}

void CPickingInfo::GetBasicValues(CString& location, CString& syouhinCode, int& pickingCount, int& stockCount,
                                  int& outerCount, CString& caseID) const {
    location = m_strLocation;
    syouhinCode = m_strSyouhinCode;
    pickingCount = m_nPickingCount;
    stockCount = m_nStockCount;
    outerCount = m_nOuterCount;
    caseID = m_strCaseID;
}

// Two steps: build a full record from the arguments, then let SetValues pick from it. The
// temporary is complete, so "ALL" never copies a leftover default.
void CPickingInfo::SetValuesByName(const CString& attribute, const CString& location, const CString& syouhinCode,
                                   int pickingCount, int stockCount, int outerCount, const CString& caseID,
                                   const CString& destBarcode, const CString& destDevice,
                                   const CString& destLocation, float pickingTime, const CString& kubun1,
                                   const CString& kubun2, const CString& kubun3, const CString& shiwakeCode) {
    CPickingInfo values;
    values.SetBasicValues(location, syouhinCode, pickingCount, stockCount, outerCount, caseID);
    values.m_strDestBarcode = destBarcode;
    values.m_strDestDevice = destDevice;
    values.m_strDestLocation = destLocation;
    values.m_fPickingTime = pickingTime;
    values.m_strKubun1 = kubun1;
    values.m_strKubun2 = kubun2;
    values.m_strKubun3 = kubun3;
    values.m_strShiwakeCode = shiwakeCode;
    // The result is dropped; a caller that must know whether the name exists calls SetValues
    // itself.
    SetValues(attribute, values);
}

void CPickingInfo::GetAllValues(CString& location, CString& syouhinCode, int& pickingCount, int& stockCount,
                                int& outerCount, CString& caseID, CString& destBarcode, CString& destDevice,
                                CString& destLocation, float& pickingTime, CString& kubun1, CString& kubun2,
                                CString& kubun3, CString& shiwakeCode) const {
    // A virtual call, so a derived class that overrides GetBasicValues also changes the first six
    // values returned here.
    GetBasicValues(location, syouhinCode, pickingCount, stockCount, outerCount, caseID);
    destBarcode = m_strDestBarcode;
    destDevice = m_strDestDevice;
    destLocation = m_strDestLocation;
    pickingTime = m_fPickingTime;
    kubun1 = m_strKubun1;
    kubun2 = m_strKubun2;
    kubun3 = m_strKubun3;
    shiwakeCode = m_strShiwakeCode;
}

void CPickingInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The casts fix each count at 32 bits in the archive. This order is the file format: new
        // values go at the end, behind a higher version.
        ar << int32_t(4) << m_strLocation << m_strSyouhinCode << int32_t(m_nPickingCount) << int32_t(m_nStockCount)
           << int32_t(m_nOuterCount) << m_strCaseID << m_strDestBarcode << m_strDestDevice << m_strDestLocation
           << m_fPickingTime << m_strKubun1 << m_strKubun2 << m_strKubun3 << m_strShiwakeCode;
        return;
    }
    // The counts pass through 32-bit locals so that reading takes exactly the width that storing
    // wrote.
    int32_t version = 0, picking = 0, stock = 0, outer = 0;
    ar >> version >> m_strLocation >> m_strSyouhinCode >> picking >> stock >> outer >> m_strCaseID;
    m_nPickingCount = picking;
    m_nStockCount = stock;
    m_nOuterCount = outer;
    // The version decides how far to read: a version 2 record yields the destination and time
    // here, then skips the next two reads. Reading further would eat into whatever follows the
    // record.
    if (version > 1) ar >> m_strDestBarcode >> m_strDestDevice >> m_strDestLocation >> m_fPickingTime;
    if (version > 2) ar >> m_strKubun1 >> m_strKubun2 >> m_strKubun3;
    if (version >= 4) ar >> m_strShiwakeCode;
}
