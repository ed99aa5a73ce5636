/*
 * Copies, clears, saves and loads one picking record. The stored layout grew by adding fields at
 * its end, so loading reads the leading fields first and then as many later groups as the stored
 * version has.
 */
#include "logic/PickingInfo.h"

#include <cstdint>

#include "fw/Archive.h"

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

void CPickingInfo::Init() {
    m_strLocation = m_strSyouhinCode = m_strCaseID = "";
    m_nPickingCount = m_nStockCount = m_nOuterCount = 0;
    m_strDestBarcode = m_strDestDevice = m_strDestLocation = "";
    m_fPickingTime = 0;
    m_strKubun1 = m_strKubun2 = m_strKubun3 = m_strShiwakeCode = "";
    m_nDataVersion = 4;
}

void CPickingInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The version goes first because loading needs it to know where the record ends. A new
        // field belongs at the end, under a higher number and with its own test below.
        ar << int32_t(4) << m_strLocation << m_strSyouhinCode << int32_t(m_nPickingCount) << int32_t(m_nStockCount)
           << int32_t(m_nOuterCount) << m_strCaseID << m_strDestBarcode << m_strDestDevice << m_strDestLocation
           << m_fPickingTime << m_strKubun1 << m_strKubun2 << m_strKubun3 << m_strShiwakeCode;
        return;
    }
    int32_t version = 0, picking = 0, stock = 0, outer = 0;
    // A version 1 record ends with the case id.
    ar >> version >> m_strLocation >> m_strSyouhinCode >> picking >> stock >> outer >> m_strCaseID;
    m_nPickingCount = picking;
    m_nStockCount = stock;
    m_nOuterCount = outer;
    // Each test adds one group, so version 2 stops after the picking time and version 3 after the
    // third kubun. Fields an older record lacks keep the values the object had; run Init first
    // when reusing one.
    if (version > 1) ar >> m_strDestBarcode >> m_strDestDevice >> m_strDestLocation >> m_fPickingTime;
    if (version > 2) ar >> m_strKubun1 >> m_strKubun2 >> m_strKubun3;
    if (version >= 4) ar >> m_strShiwakeCode;
}
