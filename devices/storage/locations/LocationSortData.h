#pragma once
// CLocationSortData: every cell (bay, level) of a stacker crane's rack, ordered by distance from
// one position of the crane's carriage. The crane builds one record per position it searches from
// and walks the list from its head to find the nearest suitable cell. Records live in memory only.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CGLCrane;
class CLocationSortItem;

class CLocationSortData : public CObject {
    KX_DECLARE_SERIAL(CLocationSortData)
public:
    CLocationSortData();
    ~CLocationSortData() override;
    CLocationSortData(const CLocationSortData&) = delete;
    CLocationSortData& operator=(const CLocationSortData&) = delete;

    void Init();
    // Archive form: the sort version (int; reading skips it), x and y (floats), the name, then the
    // sorted items as an object list.
    void Serialize(CArchive& ar) override;

    // Takes the position (x along the rack from its start, y above the crane's base) and the name,
    // and lists the crane's cells in distance order. Without a crane, or one without bays or
    // levels, the list is empty.
    void Build(float x, float y, const CString& name, CGLCrane* crane);
    // The items in distance order, owned by the record.
    CObList& GetSortedList() { return m_SortedList; }

    float m_fPositionX = 0.0f;
    float m_fPositionY = 0.0f;
    CString m_strName;
    int m_nSortVersion = 1;

private:
    void DeleteItems();

    CObList m_SortedList;
};
