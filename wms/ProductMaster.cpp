/*
 * Keeps a product's values in parallel arrays indexed by pack unit, and resets, sets, reads and
 * archives them. The unit flags are raised only by setting dimensions and are not archived.
 */
#include "wms/ProductMaster.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CProductMaster, CObject, VERSIONABLE_SCHEMA | 1)

void CProductMaster::Init() {
    for (int u = 0; u < 3; ++u) {
        m_fLength[u] = m_fWidth[u] = m_fHeight[u] = m_fVolume[u] = 0.0f;
        m_fPickTime[u] = m_fPenaltyTime[u] = m_fAssortTime[u] = m_fCheckTime[u] = 0.0f;
        // A unit counts as one piece until told otherwise, unlike the sizes and times, which start
        // at 0.
        m_nCount[u] = 1;
        m_fRed[u] = m_fGreen[u] = m_fBlue[u] = 1.0f;
        m_nForm[u] = 0;
    }
    m_nUnitFlags = 0;
    m_strCategory = "";
    m_nVersion = 1;
}

void CProductMaster::SetUnitDimensions(int unit, float length, float width, float height) {
    m_fLength[unit] = length;
    m_fWidth[unit] = width;
    m_fHeight[unit] = height;
    // Unit 0 has bit 1 to itself, while units 1 and 2 share bit 2: setting units 0 and 2 gives 3.
    m_nUnitFlags |= unit == 0 ? 1 : 2;
}

void CProductMaster::GetUnitSize(int unit, float& length, float& width, float& height) const {
    length = m_fLength[unit];
    width = m_fWidth[unit];
    height = m_fHeight[unit];
}

void CProductMaster::SetUnitColor(int unit, float red, float green, float blue) {
    m_fRed[unit] = red;
    m_fGreen[unit] = green;
    m_fBlue[unit] = blue;
}

void CProductMaster::GetUnitColor(int unit, float& red, float& green, float& blue) const {
    red = m_fRed[unit];
    green = m_fGreen[unit];
    blue = m_fBlue[unit];
}

void CProductMaster::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion);
        for (int u = 0; u < 3; ++u) {
            ar << m_fLength[u] << m_fWidth[u] << m_fHeight[u] << m_fVolume[u];
            ar << m_fPickTime[u] << m_fAssortTime[u] << m_fPenaltyTime[u] << m_fCheckTime[u];
            ar << int32_t(m_nCount[u]) << m_fRed[u] << m_fGreen[u] << m_fBlue[u] << int32_t(m_nForm[u]);
            // The category belongs to the product, yet it is stored once per unit, three times in
            // all. The reader must take it each time to stay in step.
            ar << m_strCategory;
        }
        return;
    }
    int32_t version = 0, count = 0, form = 0;
    // The version read is not used, and m_nVersion keeps its value.
    ar >> version;
    for (int u = 0; u < 3; ++u) {
        ar >> m_fLength[u] >> m_fWidth[u] >> m_fHeight[u] >> m_fVolume[u];
        ar >> m_fPickTime[u] >> m_fAssortTime[u] >> m_fPenaltyTime[u] >> m_fCheckTime[u];
        ar >> count >> m_fRed[u] >> m_fGreen[u] >> m_fBlue[u] >> form;
        m_nCount[u] = count;
        m_nForm[u] = form;
        ar >> m_strCategory;
    }
    // With the flags cleared, HasUnits answers FALSE after a read until dimensions are set again.
    m_nUnitFlags = 0;
}

void CProductMaster::SetUnitTime(int unit, int kind, float seconds) {
    // The kind numbers do not follow the archive order, which is pick, assort, penalty, check.
    // Kind 1 is the check time, stored last. This switch and the one in GetUnitTime must agree.
    switch (kind) {
    case 0: m_fPickTime[unit] = seconds; break;
    case 1: m_fCheckTime[unit] = seconds; break;
    case 2: m_fPenaltyTime[unit] = seconds; break;
    case 3: m_fAssortTime[unit] = seconds; break;
    default: break;
    }
}

float CProductMaster::GetUnitTime(int unit, int kind) const {
    switch (kind) {
    case 0: return m_fPickTime[unit];
    case 1: return m_fCheckTime[unit];
    case 2: return m_fPenaltyTime[unit];
    case 3: return m_fAssortTime[unit];
    default: return 0.0f;
    }
}
