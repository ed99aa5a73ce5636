/*
 * Carries the outcome of a picking line as plain values that are set and read together and saved
 * as one record. Copying goes through Init and SetValues, so a new field has to be added to those
 * as well as to GetValues and both branches of Serialize.
 */
#include "logic/picking/PickingResultInfo.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CPickingResultInfo, CObject, VERSIONABLE_SCHEMA | 1)

CPickingResultInfo::CPickingResultInfo(const CPickingResultInfo& other) : CObject() {
    // SetValues does not touch the layout version; Init supplies it.
    Init();
    SetValues(other.m_strLocation, other.m_strSyouhinCode, other.m_nSecondCount, other.m_nPickedCount,
              other.m_nRemainCount, other.m_nFourthCount, other.m_strResultText);
}

void CPickingResultInfo::Init() {
    m_strLocation = m_strSyouhinCode = m_strResultText = "";
    m_nPickedCount = m_nSecondCount = m_nRemainCount = m_nFourthCount = 0;
    m_nDataVersion = 1;
}

// The four counts are all int, so swapped arguments compile unnoticed: 2 then 5 means second count
// 2, picked 5.
void CPickingResultInfo::SetValues(CString location, CString syouhinCode, int secondCount, int pickedCount,
                                   int remainCount, int fourthCount, CString resultText) {
    m_strLocation = location;
    m_strSyouhinCode = syouhinCode;
    m_nSecondCount = secondCount;
    m_nPickedCount = pickedCount;
    m_nRemainCount = remainCount;
    m_nFourthCount = fourthCount;
    m_strResultText = resultText;
}

void CPickingResultInfo::GetValues(CString& location, CString& syouhinCode, int& secondCount, int& pickedCount,
                                   int& remainCount, int& fourthCount, CString& resultText) const {
    location = m_strLocation;
    syouhinCode = m_strSyouhinCode;
    secondCount = m_nSecondCount;
    pickedCount = m_nPickedCount;
    remainCount = m_nRemainCount;
    fourthCount = m_nFourthCount;
    resultText = m_strResultText;
}

void CPickingResultInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The record order differs from SetValues: the second count comes last, after the text.
        // Loading must mirror it, or counts land in the wrong fields.
        ar << int32_t(1) << m_strLocation << m_strSyouhinCode << int32_t(m_nPickedCount) << int32_t(m_nRemainCount)
           << int32_t(m_nFourthCount) << m_strResultText << int32_t(m_nSecondCount);
        return;
    }
    int32_t version = 0, picked = 0, remain = 0, fourth = 0, second = 0;
    ar >> version >> m_strLocation >> m_strSyouhinCode >> picked >> remain >> fourth >> m_strResultText >> second;
    m_nPickedCount = picked;
    m_nRemainCount = remain;
    m_nFourthCount = fourth;
    m_nSecondCount = second;
}
