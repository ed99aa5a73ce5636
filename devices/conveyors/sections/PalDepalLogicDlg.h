#pragma once
// CPalDepalLogicDlg: the multi-function station's rule page (dialog 346, "装货/卸货结束时的分流条件").
// The planner keeps the two rule sets here: their rows (named, copied, deleted and edited one at a
// time in the editor), whether each set is in force, OR or AND evaluation, and whether a load not
// sent to target 1 goes to target 2 unconditionally.
//
// The page works on copies: the station hands it its rows, the names of the devices linked on its
// control port, the logic bits and the enable flags before the sheet is shown, and takes copies of
// the page's rows back when the sheet is applied. Cancelling the sheet leaves the station as it was.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CStringArrayObject;

class CPalDepalLogicDlg : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CPalDepalLogicDlg)
public:
    enum : UINT {
        IDD = 346,
        IDC_RULE1_ENABLED = 117,
        IDC_RULE2_ENABLED = 118,
        IDC_UNCONDITIONAL = 119,
        IDC_RULE1_OR = 1004,
        IDC_RULE1_AND = 1005,
        IDC_RULE2_OR = 1006,
        IDC_RULE2_AND = 1007,
        IDC_RULE_NAME = 1054,
        IDC_APPLY_RULE = 1151,
        IDC_NEW_RULE1 = 1152,
        IDC_NEW_RULE2 = 1153,
        IDC_VALUE = 1390,
        IDC_DELETE_RULE1 = 1449,
        IDC_DELETE_RULE2 = 1450,
        IDC_DEVICE = 1569,
        IDC_ITEM = 1570,
        IDC_COLUMN3 = 1571,
        IDC_RULES1 = 1882,
        IDC_RULES2 = 1883,
        IDC_COPY_RULE1 = 2024,
        IDC_COPY_RULE2 = 2025,
    };
    // The first entry of the device box: the row looks at the load at the station.
    static constexpr const char* kNoDevice = "没有参照设备";
    // A new row: the load's barcode against this value.
    static constexpr const char* kNewRuleValue = "barcode001";

    CPalDepalLogicDlg();
    ~CPalDepalLogicDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // ---- Filled by the station before the sheet is shown ----
    void AddDeviceName(const CString& name);
    // The page's rows become copies of the rows; the logic bits with the unconditional bit.
    void SetRules(const CObList& rules1, const CObList& rules2, int ruleLogic);
    void SetEnableFlags(int rule1, int rule2);
    // ---- Read back when the sheet is applied ----
    // The rows in the lists are deleted and replaced by copies of the page's rows.
    void GetRules(CObList& rules1, CObList& rules2) const;
    void GetEnableFlags(int& rule1, int& rule2) const;
    int GetRuleLogic() const { return m_nRuleLogic; }

    // ---- The editor (the handlers of the page's buttons and boxes) ----
    // The name of a new row of the set (1 or 2): "Rule1_n" with the first n from the set's row
    // count + 1 that starts no entry of the set's list box.
    CString MakeRuleName(int set) const;
    CStringArrayObject* NewRuleRow(int set) const;
    void ShowRule(const CStringArrayObject* row);
    void FillItems();
    void FillColumn3();
    void FillOperators();
    void ApplyRule();
    void ClearEditor();
    void OnNewRule(int set);
    void OnCopyRule(int set);
    void OnDeleteRule(int set);
    void OnRuleSelected(int set);
    void OnLogicRadio(UINT id);
    void OnUnconditional();

    const CObList& GetPageRules(int set) const { return set == 1 ? m_RuleList1 : m_RuleList2; }
    const CStringArrayObject* GetEditRule() const { return m_pEditRule; }
    int GetUnconditional() const { return m_bUnconditional; }

private:
    CObList& Rules(int set) { return set == 1 ? m_RuleList1 : m_RuleList2; }
    static UINT ListOf(int set) { return set == 1 ? IDC_RULES1 : IDC_RULES2; }
    void EnableEditor(bool enable);
    void EnableRules2Group(bool enable);
    void SetEnableFlag(int set);
    void AppendRow(int set, CStringArrayObject* row);
    // The row selected in the set's list box; null without a selection.
    POSITION SelectedRow(int set);
    bool DeviceSelected() const;

    // ---- Members, in declaration order ----
    int m_bRule1Enabled = 0;
    int m_bRule2Enabled = 0;
    CObList m_RuleList1;  // owned CStringArrayObject rows
    CObList m_RuleList2;
    CStringList m_DeviceNames;
    CStringArrayObject* m_pEditRule = nullptr;  // a row of one of the lists, or none
    int m_nRuleLogic = 0;
    int m_bUnconditional = 0;
};
