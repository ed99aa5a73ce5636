#pragma once
// CBatchDeviceThenPage: an action page of the batch device's sheet. The sheet holds two: the THEN
// page edits the THEN actions and outcome of the bound rule, the ELSE page (made with a caption)
// the ELSE actions and outcome. Each row is one action, five at a time: a target device, variable
// and member, an assignment operator and a right operand (a constant or a device variable, with an
// optional MID for texts). The outcome says whether and where the load goes on, whether it is
// added or deleted, and which barcode, destination and colour are set.
#include "logic/batch/BatchDeviceRulePage.h"
#include "propsheet/ColorSwatch.h"

class CBatchDeviceNextInf;

class CBatchDeviceThenPage : public CBatchDeviceRulePage {
public:
    static constexpr UINT IDD = 259;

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

    // Controls of row r besides the shared ones.
    static UINT TargetDeviceId(int r) { return OperandDeviceId(r); }
    static UINT TargetVariableId(int r) { return OperandVariableId(r); }
    static UINT TargetMemberId(int r) { return OperandMemberId(r); }
    static UINT FunctionId(int r) { return 1723 + r; }
    static UINT MidStartId(int r) { return 1713 + r; }
    static UINT MidCountId(int r) { return 1718 + r; }

    // The THEN page.
    CBatchDeviceThenPage();
    // The ELSE page: the caption from the string table.
    explicit CBatchDeviceThenPage(UINT captionId);

    void ShowBranch() { Show(); }
    void StoreBranch() { Store(); }
    CColorSwatch& GetSwatch() { return m_swatch; }
    const CString& GetTargetType(int r) const { return m_strOperandType[r]; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnLButtonDown(int x, int y) override;
    BOOL DrawControl(UINT id, int width, int height, ControlPicture& picture) const override;

    // Set by the sheet's host before the sheet opens.
    CMapStringToPtr* m_pNextMap = nullptr;
    CMapStringToPtr* m_pTargetMap = nullptr;
    int m_bShowOutcome = 1;
    int m_bElse = 0;

private:
    void Build();
    CObList* Terms() const override;
    void Show() override;
    void Store() override;
    const OperatorChoices& Operators() const override;
    void RefillOperand(int r) override;
    void RefillOperandMembers(int r) override;
    void UpdateOperandType(int r) override;
    void UpdateRowEnabling(int r) override;

    CBatchDeviceNextInf* Outcome() const;
    void FillLists();
    void UpdateOutcomeEnabling();
    void ShowRow(int r);
    void OnOutcome();
    void OnColorCheck();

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

    int m_nFunction[kRows] = {};
    int m_nMidStart[kRows] = {};
    int m_nMidCount[kRows] = {};
};
