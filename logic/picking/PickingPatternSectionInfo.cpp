/*
 * Holds five rule numbers, stores them as a versioned record and translates a sort key into a
 * column of the pattern that the caller passes in. The section keeps no link to its pattern, so
 * the same key can lead to different columns under different patterns.
 */
#include "logic/picking/PickingPatternSectionInfo.h"

#include <cstdint>

#include "fw/Archive.h"
#include "logic/picking/PickingPatternInfo.h"

KX_IMPLEMENT_SERIAL(CPickingPatternSectionInfo, CObject, VERSIONABLE_SCHEMA | 1)

void CPickingPatternSectionInfo::Init() {
    m_nSortKey1 = m_nSortKey2 = m_nClearRule = m_nSelectRule = m_nArrangeRule = 0;
    m_nDataVersion = 1;
}

void CPickingPatternSectionInfo::CopyFrom(const CPickingPatternSectionInfo& other) {
    m_nSortKey1 = other.m_nSortKey1;
    m_nSortKey2 = other.m_nSortKey2;
    m_nClearRule = other.m_nClearRule;
    m_nSelectRule = other.m_nSelectRule;
    m_nArrangeRule = other.m_nArrangeRule;
}

void CPickingPatternSectionInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << int32_t(m_nSortKey1) << int32_t(m_nSortKey2) << int32_t(m_nClearRule)
           << int32_t(m_nSelectRule) << int32_t(m_nArrangeRule);
        return;
    }
    int32_t version = 0, values[5] = {};
    ar >> version;
    // The five values arrive in the order they were stored; the index assignments below must
    // change together with the storing branch.
    for (int32_t& v : values) ar >> v;
    m_nSortKey1 = values[0];
    m_nSortKey2 = values[1];
    m_nClearRule = values[2];
    m_nSelectRule = values[3];
    m_nArrangeRule = values[4];
}

int CPickingPatternSectionInfo::GetSortKeyColumn(int keyIndex, const CPickingPatternInfo& pattern, int& numeric) const {
    numeric = 0;
    if (keyIndex != 1 && keyIndex != 2) return -1;
    // Sort key 3 on a pattern with its location A move order in column 17 returns 17 and sets
    // numeric to 1; key 5 returns the location A column with numeric left at 0.
    switch (keyIndex == 1 ? m_nSortKey1 : m_nSortKey2) {
    case KEY_ID: return pattern.m_nColID;
    case KEY_RENZOKU_SAGYOU_KUBUN: return pattern.m_nColRenzokuSagyouKubun;
    case KEY_LOCATION_A_ORDER: numeric = 1; return pattern.m_nColLocationAOrder;
    case KEY_LOCATION_B_ORDER: numeric = 1; return pattern.m_nColLocationBOrder;
    case KEY_LOCATION_A: return pattern.m_nColLocationA;
    case KEY_LOCATION_B: return pattern.m_nColLocationB;
    default: return -1;
    }
}
