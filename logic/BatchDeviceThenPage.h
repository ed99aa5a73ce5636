#pragma once
// CBatchDeviceThenPage: an action page of the batch device's sheet. The sheet holds two: the THEN
// page edits the THEN actions and outcome of the bound rule, the ELSE page (made with a caption)
// the ELSE actions and outcome. Each row is one action, five at a time: a target device, variable
// and member, an assignment operator and a right operand (a constant or a device variable, with an
// optional MID for texts). The outcome says whether and where the load goes on, whether it is
// added or deleted, and which barcode, destination and colour are set.
#include "fw/String.h"
#include "fw/StringMap.h"
#include "fw/ui/PropertyPage.h"
#include "propsheet/ColorSwatch.h"
#include "propsheet/ListPager.h"

class CBatchDeviceExpr;
class CBatchDeviceNextInf;
class CGLElement;

class CBatchDeviceThenPage : public CPropertyPage {
public:
    static constexpr UINT IDD = 259;
    static constexpr int kRows = 5;

    // Outcome controls.
    static constexpr UINT IDC_NEXT_DEVICE_CHECK = 1730;
    static constexpr UINT IDC_NEXT_DEVICE = 1731;
    static constexpr UINT IDC_COMMAND = 1091;
    static constexpr UINT IDC_POLICY = 1732;
    static constexpr UINT IDC_SET_BARCODE = 1131;
    static constexpr UINT IDC_BARCODE = 1132;
    static constexpr UINT IDC_SET_DESTINATION = 1137;
    static constexpr UINT IDC_DESTINATION = 1138;
    static constexpr UINT IDC_SET_COLOR = 1155;
    static constexpr UINT IDC_COLOR_SWATCH = 1729;
    static constexpr UINT IDC_ROWS_GROUP = 1728;
    static constexpr UINT IDC_NEXT_DEVICE_LABEL = 2081;
    static constexpr UINT IDC_COMMAND_LABEL = 2082;
    static constexpr UINT IDC_POLICY_LABEL = 2078;
    static constexpr UINT IDC_BARCODE_LABEL = 2079;
    static constexpr UINT IDC_DESTINATION_LABEL = 2080;
    static constexpr UINT IDC_NEXT_PAGE = 1445;
    static constexpr UINT IDC_PREVIOUS_PAGE = 1443;
    static constexpr UINT IDC_PAGE_LABEL = 1444;

    // Controls of row r.
    static UINT RowCheckId(int r) { return 117 + r; }
    static UINT TargetDeviceId(int r) { return 1683 + r; }
    static UINT TargetVariableId(int r) { return 1688 + r; }
    static UINT TargetMemberId(int r) { return 1693 + r; }
    static UINT OperatorId(int r) { return 1698 + r; }
    static UINT ConstantCheckId(int r) { return 1703 + r; }
    static UINT ConstantId(int r) { return 1708 + r; }
    static UINT RightDeviceId(int r);
    static UINT RightVariableId(int r);
    static UINT RightMemberId(int r);
    static UINT FunctionId(int r) { return 1723 + r; }
    static UINT MidStartId(int r) { return 1713 + r; }
    static UINT MidCountId(int r) { return 1718 + r; }

    // The THEN page.
    CBatchDeviceThenPage();
    // The ELSE page: the caption from the string table.
    explicit CBatchDeviceThenPage(UINT captionId);

    // Binds the page to the rule and shows its branch from the first row page (null: no rows).
    virtual void SetRule(CBatchDeviceExpr* rule);
    CBatchDeviceExpr* GetRule() const { return m_pRule; }
    void ShowBranch();
    void StoreBranch();
    CListPager& GetPager() { return m_pager; }
    CColorSwatch& GetSwatch() { return m_swatch; }
    const CString& GetTargetType(int r) const { return m_strTargetType[r]; }

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnLButtonDown(int x, int y) override;
    BOOL DrawControl(UINT id, int width, int height, ControlPicture& picture) const override;

    // Set by the sheet's host before the sheet opens.
    CMapStringToPtr* m_pNextMap = nullptr;
    CMapStringToPtr* m_pTargetMap = nullptr;
    CMapStringToPtr* m_pDeviceMap = nullptr;
    CGLElement* m_pOwnDevice = nullptr;
    int m_bShowOutcome = 1;
    int m_bElse = 0;

private:
    void Build();
    CObList* Terms() const;
    CBatchDeviceNextInf* Outcome() const;
    void FillLists();
    void UpdateOutcomeEnabling();
    void UpdateRowEnabling(int r);
    void ShowRow(int r);
    void ClearRow(int r);
    // The target variable list (settable variables and "RESET"), its member list and the type.
    void FillTargetLists(int r, const CString& filter);
    void FillTargetMembers(int r);
    void FillOperators(int r);
    void FillRightOperand(int r);
    void FillRightMembers(int r);
    void TargetTypeChanged(int r);

    void OnRowCheck(int r);
    void OnOutcome();
    void OnColorCheck();
    void OnTargetDeviceChange(int r);
    void OnTargetVariableChange(int r);
    void OnTargetMemberChange(int r);
    void OnRightDeviceChange(int r);
    void OnRightVariableChange(int r);
    void OnOperatorChange(int r);
    void OnPage(bool next);

    CGLElement* TargetDevice(int r);
    CGLElement* RightDevice(int r);

    CBatchDeviceExpr* m_pRule = nullptr;
    CListPager m_pager;
    CColorSwatch m_swatch;

    int m_bNextDevice = 0;
    int m_nNextDevice = -1;
    int m_nCommand = -1;
    int m_nPolicy = -1;
    int m_bSetBarcode = 0;
    CString m_strBarcode;
    int m_bSetDestination = 0;
    CString m_strDestination;
    int m_bSetColor = 0;
    float m_fRed = 0.0f, m_fGreen = 0.0f, m_fBlue = 0.0f;

    int m_bRowValid[kRows] = {};
    int m_nTargetDevice[kRows] = {};
    int m_nTargetVariable[kRows] = {};
    int m_nTargetMember[kRows] = {};
    int m_nOperator[kRows] = {};
    int m_bConstant[kRows] = {};
    CString m_strConstant[kRows];
    int m_nRightDevice[kRows] = {};
    int m_nRightVariable[kRows] = {};
    int m_nRightMember[kRows] = {};
    int m_nFunction[kRows] = {};
    int m_nMidStart[kRows] = {};
    int m_nMidCount[kRows] = {};
    CString m_strTargetType[kRows];
    CString m_strRightType[kRows];
};
