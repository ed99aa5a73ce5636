#pragma once
// CPickingPatternDefPage1: the page "基本定义" of the pattern definition sheet: the processing
// unit, how a batch starts and ends, the TM switches, the column of every picking-data item and
// the item count. Leaving the page or confirming on it refuses combinations a picking run cannot
// follow.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CPickingPatternInfo;

class CPickingPatternDefPage1 : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CPickingPatternDefPage1)
public:
    enum : UINT {
        IDD = 337,
        IDC_UNIT_RENZOKU = 1004,
        IDC_UNIT_ID = 1005,
        IDC_UNIT_ROUTER = 1006,
        IDC_START_FILE_REQUESTED = 1007,
        IDC_START_FILE_UNREQUESTED = 1010,
        IDC_START_ID = 1008,
        IDC_START_RENZOKU = 1009,
        IDC_LOCATION_A_TM = 1948,
        IDC_LOCATION_B_TM = 1949,
        IDC_ITEM_TM = 1950,
        IDC_TM_ITEM = 1951,
        IDC_ITEM_MAX = 1961,
        IDC_MULTI_JOB = 1962,
        IDC_END_NORMAL = 1970,
        IDC_END_REPEAT = 1012,
    };
    enum : UINT { IDS_UNIT_ID_START = 560, IDS_MULTI_JOB = 561, IDS_REPEAT_END = 562 };
    // Processing units and batch starts as the pattern holds them.
    enum : int { UNIT_RENZOKU = 0, UNIT_ID = 1, UNIT_ROUTER = 2 };
    enum : int { START_RENZOKU = 3 };
    static constexpr int kColumnCount = 15;
    // The column edits, in the pattern's column order.
    static const UINT kColumnIds[kColumnCount];

    CPickingPatternDefPage1();

    void LoadPattern(const CPickingPatternInfo& pattern);
    // Writes the page's values into the pattern; nothing else of it changes.
    void StorePattern(CPickingPatternInfo& pattern) const;

    void DoDataExchange(CDataExchange* pDX) override;
    // Reads the controls and refuses the page (its message shown) when Validate fails.
    BOOL OnKillActive() override;
    // The message of the first rule the members break; empty when they pass.
    CString Validate() const;

    int m_nProcessUnit = 0;
    int m_nBatchStart = 0;
    int m_bLocationAIsTMArea = 0;
    int m_bLocationBIsTMArea = 0;
    int m_bItemIsTMJobRequest = 0;
    int m_nTMJobRequestItem = 0;
    int m_nColumns[kColumnCount] = {};
    int m_nItemMaxCount = 0;
    int m_nMultiJob = 0;
    int m_nBatchEnd = 0;
};
