#pragma once
// CBatchDeviceIFPage: the condition page of the batch device's sheet. Its upper part sets when the
// rule applies (an event rule for loads from a previous device, with barcode and destination
// filters); its lower part shows the rule's condition terms five rows at a time: NOT, opening
// parentheses, left operand (device, variable, member), comparison, right operand (a constant or
// device, variable, member), closing parentheses and AND or OR to the next row. The page edits
// the rule it is bound to (the sheet's working rule), never the device's rules.
#include "logic/batch/BatchDeviceRulePage.h"

class CBatchDeviceIFPage : public CBatchDeviceRulePage {
public:
    static constexpr UINT IDD = 258;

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

    // Controls of row r besides the shared ones.
    static UINT NotId(int r) { return 1673 + r; }
    static UINT OpenId(int r) { return 1678 + r; }
    static UINT LeftDeviceId(int r) { return OperandDeviceId(r); }
    static UINT LeftVariableId(int r) { return OperandVariableId(r); }
    static UINT LeftMemberId(int r) { return OperandMemberId(r); }
    static UINT CloseId(int r);
    static UINT ConjunctionId(int r);

    CBatchDeviceIFPage();

    void ShowRule() { Show(); }
    void StoreRule() { Store(); }
    const CString& GetLeftType(int r) const { return m_strOperandType[r]; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Set by the sheet's host before the sheet opens.
    CMapStringToPtr* m_pSourceMap = nullptr;
    int m_bShowTrigger = 1;

private:
    CObList* Terms() const override;
    void Show() override;
    void Store() override;
    const OperatorChoices& Operators() const override;
    void RefillOperand(int r) override;
    void RefillOperandMembers(int r) override;
    void UpdateOperandType(int r) override;
    void UpdateRowEnabling(int r) override;

    void FillLists();
    void UpdateTriggerEnabling();
    void ShowRow(int r);
    void OnTrigger();

    int m_bOnEvent = 0;
    int m_nSource = -1;
    int m_nEvent = -1;
    int m_bBarcodeFilter = 0;
    int m_bBarcodeRegExp = 0;
    CString m_strBarcodePattern;
    int m_bDestFilter = 0;
    int m_bDestRegExp = 0;
    CString m_strDestPattern;

    int m_nNot[kRows] = {};
    int m_nOpen[kRows] = {};
    int m_nClose[kRows] = {};
    int m_nConjunction[kRows] = {};
};
