#pragma once
// CBatchDeviceIFPage: the condition page of the batch device's sheet. Its upper part sets when the
// rule applies (an event rule for loads from a previous device, with barcode and destination
// filters); its lower part shows the rule's condition terms five rows at a time: NOT, opening
// parentheses, left operand (device, variable, member), comparison, right operand (a constant or
// device, variable, member), closing parentheses and AND or OR to the next row. The page edits
// the rule it is bound to (the sheet's working rule), never the device's rules.
#include "fw/String.h"
#include "fw/StringMap.h"
#include "fw/ui/PropertyPage.h"
#include "propsheet/ListPager.h"

class CBatchDeviceExpr;
class CGLElement;

class CBatchDeviceIFPage : public CPropertyPage {
public:
    static constexpr UINT IDD = 258;
    static constexpr int kRows = 5;

    // Controls of the upper part.
    static constexpr UINT IDC_ON_EVENT = 1672;
    static constexpr UINT IDC_SOURCE = 1089;
    static constexpr UINT IDC_EVENT = 1091;
    static constexpr UINT IDC_BARCODE_FILTER = 1121;
    static constexpr UINT IDC_BARCODE_REGEXP = 1186;
    static constexpr UINT IDC_BARCODE_PATTERN = 1116;
    static constexpr UINT IDC_DEST_FILTER = 1133;
    static constexpr UINT IDC_DEST_REGEXP = 1187;
    static constexpr UINT IDC_DEST_PATTERN = 1134;
    static constexpr UINT IDC_SOURCE_LABEL = 2076;
    static constexpr UINT IDC_EVENT_LABEL = 2077;
    static constexpr UINT IDC_BARCODE_GROUP = 2081;
    static constexpr UINT IDC_DEST_GROUP = 2082;
    static constexpr UINT IDC_NEXT_PAGE = 1445;
    static constexpr UINT IDC_PREVIOUS_PAGE = 1443;
    static constexpr UINT IDC_PAGE_LABEL = 1444;

    // Controls of row r.
    static UINT RowCheckId(int r) { return 117 + r; }
    static UINT NotId(int r) { return 1673 + r; }
    static UINT OpenId(int r) { return 1678 + r; }
    static UINT LeftDeviceId(int r) { return 1683 + r; }
    static UINT LeftVariableId(int r) { return 1688 + r; }
    static UINT LeftMemberId(int r) { return 1693 + r; }
    static UINT OperatorId(int r) { return 1698 + r; }
    static UINT ConstantCheckId(int r) { return 1703 + r; }
    static UINT ConstantId(int r) { return 1708 + r; }
    static UINT RightDeviceId(int r);
    static UINT RightVariableId(int r);
    static UINT RightMemberId(int r);
    static UINT CloseId(int r);
    static UINT ConjunctionId(int r);

    CBatchDeviceIFPage();

    // Binds the page to the rule and shows it from its first row page (null: no rows).
    virtual void SetRule(CBatchDeviceExpr* rule);
    CBatchDeviceExpr* GetRule() const { return m_pRule; }
    // Fills the controls from the bound rule.
    void ShowRule();
    // Writes the controls into the bound rule.
    void StoreRule();
    CListPager& GetPager() { return m_pager; }
    const CString& GetLeftType(int r) const { return m_strLeftType[r]; }

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Set by the sheet's host before the sheet opens.
    CMapStringToPtr* m_pSourceMap = nullptr;
    CMapStringToPtr* m_pDeviceMap = nullptr;
    CGLElement* m_pOwnDevice = nullptr;
    int m_bShowTrigger = 1;

private:
    void FillLists();
    void UpdateTriggerEnabling();
    void UpdateRowEnabling(int r);
    void ShowRow(int r);
    void ClearRow(int r);
    // The operator list for the row's left variable and type, the default constant with it.
    void FillOperators(int r);
    // The right variable and member lists for the row's left type, and the right type.
    void FillRightOperand(int r);
    void FillRightMembers(int r);
    void UpdateLeftType(int r);
    // The left type changed: operators, default constant, and the right operand when it no longer
    // fits.
    void LeftTypeChanged(int r);

    void OnRowCheck(int r);
    void OnTrigger();
    void OnLeftDeviceChange(int r);
    void OnLeftVariableChange(int r);
    void OnLeftMemberChange(int r);
    void OnRightDeviceChange(int r);
    void OnRightVariableChange(int r);
    void OnOperatorChange(int r);
    void OnPage(bool next);

    CGLElement* LeftDevice(int r);
    CGLElement* RightDevice(int r);

    CBatchDeviceExpr* m_pRule = nullptr;
    CListPager m_pager;

    int m_bOnEvent = 0;
    int m_nSource = -1;
    int m_nEvent = -1;
    int m_bBarcodeFilter = 0;
    int m_bBarcodeRegExp = 0;
    CString m_strBarcodePattern;
    int m_bDestFilter = 0;
    int m_bDestRegExp = 0;
    CString m_strDestPattern;

    int m_bRowValid[kRows] = {};
    int m_nNot[kRows] = {};
    int m_nOpen[kRows] = {};
    int m_nLeftDevice[kRows] = {};
    int m_nLeftVariable[kRows] = {};
    int m_nLeftMember[kRows] = {};
    int m_nOperator[kRows] = {};
    int m_bConstant[kRows] = {};
    CString m_strConstant[kRows];
    int m_nRightDevice[kRows] = {};
    int m_nRightVariable[kRows] = {};
    int m_nRightMember[kRows] = {};
    int m_nClose[kRows] = {};
    int m_nConjunction[kRows] = {};
    CString m_strLeftType[kRows];
    CString m_strRightType[kRows];
};
