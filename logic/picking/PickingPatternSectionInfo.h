#pragma once
// CPickingPatternSectionInfo: one section of a picking pattern, the rules a batch of picking rows
// passes through in turn: up to two sort keys, the rows removed, the rows kept and the column the
// rows are arranged by. A section with every rule 0 leaves the rows as they are.
#include "fw/Object.h"

class CPickingPatternInfo;

class CPickingPatternSectionInfo : public CObject {
    KX_DECLARE_SERIAL(CPickingPatternSectionInfo)
public:
    // Sort keys: 0 none, 1 ID, 2 continuous work division, 3 location A move order, 4 location B
    // move order, 5 location A, 6 location B.
    enum : int { KEY_NONE = 0, KEY_ID, KEY_RENZOKU_SAGYOU_KUBUN, KEY_LOCATION_A_ORDER, KEY_LOCATION_B_ORDER,
                 KEY_LOCATION_A, KEY_LOCATION_B };

    CPickingPatternSectionInfo() { Init(); }
    CPickingPatternSectionInfo(const CPickingPatternSectionInfo& other) : CObject() { Init(); CopyFrom(other); }
    CPickingPatternSectionInfo& operator=(const CPickingPatternSectionInfo&) = delete;

    // Every rule 0, layout version 1.
    virtual void Init();
    // The five rules of the other section; the layout version stays.
    void CopyFrom(const CPickingPatternSectionInfo& other);
    // Version (1), then the five rules; loading drops the version.
    void Serialize(CArchive& ar) override;

    bool HasSortKey() const { return m_nSortKey1 != 0 || m_nSortKey2 != 0; }
    bool HasClearRule() const { return m_nClearRule != 0; }
    bool HasSelectRule() const { return m_nSelectRule != 0; }
    bool HasArrangeRule() const { return m_nArrangeRule != 0; }
    bool HasFirstSortKeyOnly() const { return m_nSortKey1 != 0 && m_nSortKey2 == 0; }
    bool HasSecondSortKey() const { return m_nSortKey2 != 0; }
    // The pattern's 1-based column of sort key 1 or 2; -1 for any other index and for no key.
    // numeric is set to 1 for the move orders (compared as numbers), else 0.
    int GetSortKeyColumn(int keyIndex, const CPickingPatternInfo& pattern, int& numeric) const;

    int m_nSortKey1 = 0;
    int m_nSortKey2 = 0;
    // 0 none, 1 rows with a blank location A, 2 rows with a blank location B, 3 repeated rows.
    int m_nClearRule = 0;
    // 0 all, 1 the first row, 2 the first row of each first-key run, 3 of each first-and-second-key run.
    int m_nSelectRule = 0;
    // 0 none, 1 ID, 2 location A, 3 location B.
    int m_nArrangeRule = 0;
    int m_nDataVersion = 1;
};
