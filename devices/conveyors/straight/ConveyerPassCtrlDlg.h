#pragma once
// CConveyerPassCtrlDlg: the straight conveyor's own sheet page (dialog 365, "通过控制"), on which a
// planner sets which loads may leave the conveyor's end: by branch code, destination, barcode and
// sort code, each with "passes on a match" or "passes on no match", combined with OR or AND, and
// whether the conveyor switches itself off when a load that does not pass reaches the end.
//
// The page holds only its members; the conveyor fills them before the sheet is shown and reads
// them back when the sheet is applied. The condition choices are not exchanged: the page selects
// the stored index in each list when it opens, and the conveyor takes the chosen texts.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CConveyerPassCtrlDlg : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CConveyerPassCtrlDlg)
public:
    enum : UINT {
        IDD = 365,
        IDC_PASS_CONTROL = 117,
        IDC_USE_BRANCH_CODE = 118,
        IDC_USE_DESTINATION = 119,
        IDC_USE_BARCODE = 120,
        IDC_USE_SORT_CODE = 121,
        IDC_POWER_OFF = 122,
        IDC_BRANCH_CODE = 1390,
        IDC_DESTINATION = 1054,
        IDC_BARCODE = 1391,
        IDC_SORT_CODE = 1379,
        IDC_OR = 1004,
        IDC_AND = 1005,
        IDC_BRANCH_CONDITION = 1569,
        IDC_DESTINATION_CONDITION = 1570,
        IDC_BARCODE_CONDITION = 1571,
        IDC_SORT_CODE_CONDITION = 1572,
    };
    // String-table texts of the condition lists: the branch code's (flag 0, flag 1) and the
    // others' (match, no match).
    static constexpr UINT kStringFlagZero = 12139, kStringFlagOne = 12140;
    static constexpr UINT kStringMatch = 12141, kStringNoMatch = 12142;
    // m_nCombine: the radio buttons in their order.
    enum Combine { CombineOr = 0, CombineAnd = 1 };

    CConveyerPassCtrlDlg();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // The controls that only count while pass control is on: the four checks of the kinds, the
    // power-off check, the four edits and the four condition lists.
    void EnableConditionControls(bool enable);
    // The text of the condition chosen in the list: the selected item once the page has been
    // shown, else the text of the stored index (a sheet applied without this page ever shown
    // keeps the conditions it was given).
    CString GetConditionText(UINT comboId, int storedIndex) const;

    int m_bPassControl = 0;
    int m_bUseBranchCode = 0;
    int m_bUseDestination = 0;
    int m_bUseBarcode = 0;
    int m_bUseSortCode = 0;
    CString m_strBranchCode;
    CString m_strDestinationPattern;
    CString m_strBarcodePattern;
    CString m_strSortCodePattern;
    int m_bPowerOff = 0;
    int m_nCombine = 0;
    int m_nBranchCondition = 0;
    int m_nDestinationCondition = 0;
    int m_nBarcodeCondition = 0;
    int m_nSortCodeCondition = 0;

private:
    void OnPassControlClicked();
};
