#include "wms/DeliveryInfo.h"

#include <cstdint>

#include "fw/Archive.h"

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

void CDeliveryInfo::Clear() {
    m_nVersion = 3;
    m_strTextA = m_strTextB = m_strTextF = m_strTextG = m_strTextH = "";
    m_strTextI = m_strTextJ = m_strTextK = m_strTextL = "";
    m_nValueC = m_nValueD = m_nValueE = 0;
}

void CDeliveryInfo::SetValues(const CString& g, const CString& h, const CString& a, const CString& b, int c, int d,
                              int e, const CString& f, const CString& i, const CString& j, const CString& k,
                              const CString& l) {
    m_strTextG = g;
    m_strTextH = h;
    m_strTextA = a;
    m_strTextB = b;
    m_nValueC = c;
    m_nValueD = d;
    m_nValueE = e;
    m_strTextF = f;
    m_strTextI = i;
    m_strTextJ = j;
    m_strTextK = k;
    m_strTextL = l;
}

void CDeliveryInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strTextA << m_strTextB << int32_t(m_nValueC) << int32_t(m_nValueD)
           << int32_t(m_nValueE) << m_strTextF << m_strTextG << m_strTextH << m_strTextI << m_strTextJ << m_strTextK
           << m_strTextL;
        return;
    }
    int32_t version = 0, c = 0, d = 0, e = 0;
    ar >> version;
    ar >> m_strTextA >> m_strTextB >> c >> d >> e;
    m_nValueC = c;
    m_nValueD = d;
    m_nValueE = e;
    ar >> m_strTextF >> m_strTextG >> m_strTextH;
    if (version >= 2) ar >> m_strTextI >> m_strTextJ >> m_strTextK;
    if (version >= 3) ar >> m_strTextL;
}
