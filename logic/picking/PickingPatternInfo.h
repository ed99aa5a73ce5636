#pragma once
// CPickingPatternInfo: the picking pattern of a work type, identified by its two-character pattern
// ID. It tells the picking flows which column of a picking data row holds which item (1-based
// column numbers), how a batch starts and ends, and holds the ten sections that sort, clean,
// select and arrange the rows of a batch in turn. Catalogues, job records, sources and workers keep
// copies of it.
#include "fw/Object.h"
#include "fw/String.h"
#include "logic/picking/PickingPatternSectionInfo.h"

class CPickingPatternInfo : public CObject {
    KX_DECLARE_SERIAL(CPickingPatternInfo)
public:
    static constexpr int kSectionCount = 10;
    static constexpr int kColumnCount = 15;

    CPickingPatternInfo() { Init(); }
    CPickingPatternInfo(const CPickingPatternInfo& other) : CObject() { CopyFrom(other); }
    CPickingPatternInfo& operator=(const CPickingPatternInfo&) = delete;

    // Every value to its default, layout version 2; the sections are left as they are.
    virtual void Init();
    // Init, then every value of the other pattern (the sections section by section); the layout
    // version stays 2.
    CPickingPatternInfo& CopyFrom(const CPickingPatternInfo& other);
    // Version (2), ID, comment, the six settings, the fifteen columns, the ten sections, the item
    // count, the multi-job flag and the batch end. A version-1 record has no batch end, which then
    // keeps its value; the version read is not kept.
    void Serialize(CArchive& ar) override;

    // The pattern ID, by which catalogues find the pattern.
    CString GetName() const { return m_strPatternID; }
    void SetName(const CString& id) { m_strPatternID = id; }
    // The batch end (0 normal, 1 repeat).
    int GetRepeatFlag() const { return m_nBatchEnd; }
    void SetRepeatFlag(int mode) { m_nBatchEnd = mode; }
    // The fifteen column numbers in record order: ID, branch code, sorting code, continuous work
    // division, location A, location B, work divisions 1 to 3, location A and B move orders,
    // product code, loose count, outer-case count, aggregation division.
    int* ColumnAt(int index);
    const int* ColumnAt(int index) const { return const_cast<CPickingPatternInfo*>(this)->ColumnAt(index); }

    int m_nMultiJob = 0;
    CString m_strPatternID;
    CString m_strComment;
    // 0 continuous work division, 1 ID, 2 job request router (continued picking).
    int m_nProcessUnit = 0;
    // 0 file order on request, 1 file order without request, 2 ID request, 3 continuous-work-division request.
    int m_nBatchStart = 0;
    int m_bLocationAIsTMArea = 0;
    int m_bLocationBIsTMArea = 0;
    int m_bItemIsTMJobRequest = 0;
    int m_nTMJobRequestItem = 0;
    int m_nColID = 1;
    int m_nColBunkiCode = 2;
    int m_nColShiwakeCode = 3;
    int m_nColRenzokuSagyouKubun = 5;
    int m_nColLocationA = 4;
    int m_nColLocationB = 15;
    int m_nColSagyouKubun1 = 12;
    int m_nColSagyouKubun2 = 13;
    int m_nColSagyouKubun3 = 14;
    int m_nColLocationAOrder = 17;
    int m_nColLocationBOrder = 18;
    int m_nColSyouhinCode = 9;
    int m_nColBaraCount = 10;
    int m_nColOuterCount = 11;
    int m_nColSyuukeiKubun = 16;
    int m_nItemMaxCount = 18;
    // 0 normal, 1 repeat.
    int m_nBatchEnd = 0;
    CPickingPatternSectionInfo m_Sections[kSectionCount];
    int m_nDataVersion = 2;
};
