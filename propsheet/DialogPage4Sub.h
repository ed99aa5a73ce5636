#pragma once
// CDialogPage4Sub: the crane control sub page (dialog 347 "控制2") that a multi-aisle stacker
// crane adds to its property sheet: the priority instruction, the movement limit and two function
// switches. The crane sets the four members, adds the page, reads the members back when the sheet
// is confirmed and deletes the page with RemovePageOfClass when the sheet goes.
#include "fw/Object.h"
#include "fw/ui/PropertyPage.h"

class CDialogPage4Sub : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CDialogPage4Sub)
public:
    enum : UINT {
        IDD = 347,
        // Radio buttons in tab order: priority 0 "通常", 1 "入库", 2 "出库"; limit 0 "无", 1 "有".
        IDC_PRIORITY_NORMAL = 1247,
        IDC_PRIORITY_STORE = 1249,
        IDC_PRIORITY_RETRIEVE = 1248,
        IDC_LIMIT_NONE = 1250,
        IDC_LIMIT_ON = 1251,
        IDC_DOUBLE_DEEP = 11863,
        IDC_TWO_FORKS = 11864,
    };

    CDialogPage4Sub();

    void DoDataExchange(CDataExchange* pDX) override;
    void OnPriorityMode(int mode) { m_nPriorityMode = mode; }
    void OnCraneMoveLimit(int limit) { m_nCraneMoveLimit = limit; }

    int m_nPriorityMode = 0;
    int m_nCraneMoveLimit = 0;
    int m_bDoubleDeep = 0;
    int m_bTwoForks = 0;
};
