/*
 * Carries twelve delivery values between a caller's argument list, the members and an archive. The
 * argument order differs from the member order, so the setters and getters must keep the same
 * mapping as each other. Serialize uses the member order and puts a format version in front, which
 * lets it read shorter, older records as well.
 */
#include "wms/DeliveryInfo.h"

#include <cstdint>

#include "fw/Archive.h"

// The schema number stays apart from the format version: Serialize decides what to read from the
// version it stores itself, not from the schema.
KX_IMPLEMENT_SERIAL(CDeliveryInfo, CObject, VERSIONABLE_SCHEMA | 1)

CDeliveryInfo::CDeliveryInfo(const CDeliveryInfo& other)
    : CObject(),
      m_strTextA(other.m_strTextA),
      m_strTextB(other.m_strTextB),
      m_nValueC(other.m_nValueC),
      m_nValueD(other.m_nValueD),
      m_nValueE(other.m_nValueE),
      m_strTextF(other.m_strTextF),
      m_strTextG(other.m_strTextG),
      m_strTextH(other.m_strTextH),
      m_strTextI(other.m_strTextI),
      m_strTextJ(other.m_strTextJ),
      m_strTextK(other.m_strTextK),
      m_strTextL(other.m_strTextL),
      m_nVersion(3) {}

// The default constructor calls this. During construction the call runs this class's own version,
// even if a derived class overrides it.
void CDeliveryInfo::Clear() {
    m_nVersion = 3;
    m_strTextA = m_strTextB = m_strTextF = m_strTextG = m_strTextH = "";
    m_strTextI = m_strTextJ = m_strTextK = m_strTextL = "";
    m_nValueC = m_nValueD = m_nValueE = 0;
}

// The two locations come first in the arguments but go to G and H, while the third text goes to A.
// The three counts are neighbours of the same type, so the compiler will not notice if a caller
// swaps them.
void CDeliveryInfo::SetValuesV2(const CString& locationA, const CString& locationB, const CString& third,
                                const CString& productCode, int baraCount, int handled, int outerCount,
                                const CString& id, const CString& kubun1, const CString& kubun2,
                                const CString& kubun3) {
    m_strTextG = locationA;
    m_strTextH = locationB;
    m_strTextA = third;
    m_strTextB = productCode;
    m_nValueC = baraCount;
    m_nValueD = handled;
    m_nValueE = outerCount;
    m_strTextF = id;
    m_strTextI = kubun1;
    m_strTextJ = kubun2;
    m_strTextK = kubun3;
}

// The first eleven values go through the virtual SetValuesV2, so an override of that method takes
// effect here too.
void CDeliveryInfo::SetValues(const CString& locationA, const CString& locationB, const CString& third,
                              const CString& productCode, int baraCount, int handled, int outerCount,
                              const CString& id, const CString& kubun1, const CString& kubun2, const CString& kubun3,
                              const CString& syuukeiKubun) {
    SetValuesV2(locationA, locationB, third, productCode, baraCount, handled, outerCount, id, kubun1, kubun2, kubun3);
    m_strTextL = syuukeiKubun;
}

// The exact reverse of SetValuesV2; a change to the mapping in one must be made in the other.
void CDeliveryInfo::GetValuesV2(CString& locationA, CString& locationB, CString& third, CString& productCode,
                                int& baraCount, int& handled, int& outerCount, CString& id, CString& kubun1,
                                CString& kubun2, CString& kubun3) const {
    locationA = m_strTextG;
    locationB = m_strTextH;
    third = m_strTextA;
    productCode = m_strTextB;
    baraCount = m_nValueC;
    handled = m_nValueD;
    outerCount = m_nValueE;
    id = m_strTextF;
    kubun1 = m_strTextI;
    kubun2 = m_strTextJ;
    kubun3 = m_strTextK;
}

void CDeliveryInfo::GetValues(CString& locationA, CString& locationB, CString& third, CString& productCode,
                              int& baraCount, int& handled, int& outerCount, CString& id, CString& kubun1,
                              CString& kubun2, CString& kubun3, CString& syuukeiKubun) const {
    GetValuesV2(locationA, locationB, third, productCode, baraCount, handled, outerCount, id, kubun1, kubun2, kubun3);
    syuukeiKubun = m_strTextL;
}

void CDeliveryInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // All the values are written whatever m_nVersion says, which matches version 3, the only
        // value this class sets. The casts fix the numbers at 32 bits, the width the reading side
        // expects.
        ar << int32_t(m_nVersion) << m_strTextA << m_strTextB << int32_t(m_nValueC) << int32_t(m_nValueD)
           << int32_t(m_nValueE) << m_strTextF << m_strTextG << m_strTextH << m_strTextI << m_strTextJ << m_strTextK
           << m_strTextL;
        return;
    }
    // The version read stays local and m_nVersion is not changed by it, so an object read from an
    // older record is stored again in the full format.
    int32_t version = 0, c = 0, d = 0, e = 0;
    ar >> version;
    ar >> m_strTextA >> m_strTextB >> c >> d >> e;
    m_nValueC = c;
    m_nValueD = d;
    m_nValueE = e;
    ar >> m_strTextF >> m_strTextG >> m_strTextH;
    // An older record ends earlier, and reading on would consume data that belongs to whatever
    // follows it in the archive. A version 2 record supplies I, J and K but not L, which stays
    // empty in a newly constructed object.
    if (version >= 2) ar >> m_strTextI >> m_strTextJ >> m_strTextK;
    if (version >= 3) ar >> m_strTextL;
}
