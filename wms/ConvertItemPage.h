#pragma once
// CConvertItemPage: the item page (dialog 338 "参照改写属性") of the barcode information converter's
// sheet. Two radio groups of nine buttons, one per item: the item read from the load (from control
// 1004) and the item written into it (from control 1012).
#include "fw/Object.h"
#include "fw/ui/PropertyPage.h"

class CConvertItemPage : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CConvertItemPage)
public:
    enum : UINT {
        IDD = 338,
        IDC_SOURCE_FIRST = 1004,  // items 0 to 7: 1004 to 1011, item 8: 1020
        IDC_TARGET_FIRST = 1012,  // items 0 to 7: 1012 to 1019, item 8: 1021
        IDC_SOURCE_LAST = 1020,
        IDC_TARGET_LAST = 1021,
    };

    CConvertItemPage();

    void SetItems(int source, int target) { m_nSourceItem = source, m_nTargetItem = target; }
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nSourceItem = 0;
    int m_nTargetItem = 0;
};
