/*
 * Translates picking columns into field indexes counted from 0, one to one without a pattern;
 * LoadPickingColumnMap first looks the pattern up by work type.
 */
#include "logic/picking/PickingColumnMap.h"

#include "core/doc/KorvexDoc.h"
#include "logic/picking/PickingPatternInfo.h"

void GetPickingColumnMap(int* columnMap, const CPickingPatternInfo* pattern) {
    if (!pattern) {
        for (int i = 0; i < kPickingColumnCount; ++i) columnMap[i] = i;
        return;
    }
    const CPickingPatternInfo& p = *pattern;
    // The time columns (entries 5 to 7) are never remapped.
    const struct {
        int entry;
        int column;
    } mapped[] = {
        {0, p.m_nColID},           {1, p.m_nColBunkiCode},      {2, p.m_nColShiwakeCode},
        {3, p.m_nColLocationA},    {4, p.m_nColRenzokuSagyouKubun}, {8, p.m_nColSyouhinCode},
        {9, p.m_nColBaraCount},    {10, p.m_nColOuterCount},    {11, p.m_nColSagyouKubun1},
        {12, p.m_nColSagyouKubun2}, {13, p.m_nColSagyouKubun3}, {14, p.m_nColLocationB},
        {15, p.m_nColSyuukeiKubun}, {16, p.m_nColLocationAOrder}, {17, p.m_nColLocationBOrder},
    };
    // Pattern columns count from 1, so column 5 becomes index 4. Entries 5 to 7 keep what the
    // caller's array held.
    for (const auto& m : mapped) columnMap[m.entry] = m.column - 1;
    // The columns after the pattern's items follow them in order.
    columnMap[18] = p.m_nItemMaxCount;
    // With an item count of 20, entry 18 gets 20, entry 19 gets 21 and so on.
    for (int i = 0; i < kPickingColumnCount - 19; ++i) columnMap[19 + i] = p.m_nItemMaxCount + 1 + i;
}

void LoadPickingColumnMap(const char* workType, CPickingPatternInfo*& pattern, int* columnMap, CKorvexDoc* doc) {
    if (!pattern) pattern = new CPickingPatternInfo;
    // A failed lookup frees the pattern and nulls the caller's pointer, so an earlier pattern does
    // not linger.
    if (!doc || !doc->FindPickingPattern(workType ? workType : "", pattern)) {
        delete pattern;
        pattern = nullptr;
    }
    GetPickingColumnMap(columnMap, pattern);
}
