#pragma once
// CLocationSortItem: one cell of a crane's rack in a location sort record: its bay and level
// (from 1) and its squared distance from the record's position.
#include "fw/Object.h"

class CLocationSortItem : public CObject {
    KX_DECLARE_SERIAL(CLocationSortItem)
public:
    CLocationSortItem() = default;
    CLocationSortItem(int bay, int level, double distance) : m_nBay(bay), m_nLevel(level), m_dDistance(distance) {}

    // Archive form: bay (int), level (int), squared distance (double).
    void Serialize(CArchive& ar) override;

    int m_nBay = 0;
    int m_nLevel = 0;
    double m_dDistance = 0.0;
};
