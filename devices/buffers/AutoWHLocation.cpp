/*
 * Saves and loads one crane record as five integers and a name.
 */
#include "devices/buffers/AutoWHLocation.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CAutoWHLocation, CObject, VERSIONABLE_SCHEMA | 1)

void CAutoWHLocation::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nBankCount) << int32_t(m_nBayCount) << m_strCraneName << int32_t(m_nAisleNo)
           << int32_t(m_nLevelCount) << int32_t(m_nSide);
        return;
    }
    int32_t banks = 0, bays = 0, aisle = 0, levels = 0, side = 0;
    // The reading order must match the writing order above, with the name third; the int32_t
    // locals keep the stored width fixed.
    ar >> banks >> bays >> m_strCraneName >> aisle >> levels >> side;
    m_nBankCount = banks;
    m_nBayCount = bays;
    m_nAisleNo = aisle;
    m_nLevelCount = levels;
    m_nSide = side;
}
