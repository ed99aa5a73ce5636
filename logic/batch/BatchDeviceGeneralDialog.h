#pragma once
// CBatchDeviceGeneralDialog: the property sheet of the batch device and of the rule devices made
// from it. The element sheet with five more pages (schedule, condition, THEN, ELSE, variables) and
// a rule panel beside them: the rule list ("新建" first, then the sheet's rules), a button that
// registers the rule being edited and one that deletes the selected rule. The rule pages edit the
// working rule only; registering copies it into the sheet's rule list, and the device takes that
// list when the sheet is applied.
#include "fw/List.h"
#include "fw/String.h"
#include "fw/ui/Dialog.h"
#include "fw/ui/SheetStrip.h"
#include "logic/batch/BatchDeviceDlg.h"
#include "logic/batch/BatchDeviceExpr.h"
#include "logic/batch/BatchDeviceIFPage.h"
#include "logic/batch/BatchDeviceParameterDlg.h"
#include "logic/batch/BatchDeviceThenPage.h"
#include "propsheet/GeneralDialog.h"

class CBatchDeviceGeneralDialog : public CGeneralDialog, public ISheetStripOwner {
public:
    static constexpr UINT IDC_RULE_LIST = 1113;
    static constexpr UINT IDC_REGISTER_RULE = 1114;
    static constexpr UINT IDC_DELETE_RULE = 1115;
    static constexpr UINT kElseCaption = 11831;

    CBatchDeviceGeneralDialog(const char* caption, CDialog* parent = nullptr, int selectPage = 0);
    ~CBatchDeviceGeneralDialog() override;

    // The five pages after the general page; the rule name sets filled when empty.
    void AddRulePages();

    // Opening: the rule panel, every page shown once, the rules listed and the current one loaded.
    void OnInitSheet() override;
    void OnRuleSelected();
    void OnRegisterRule();
    void OnDeleteRule();
    // A deleted element leaves the sheet's rules and the working rule.
    void RemoveReference(CObject* element);
    void PostNcDestroy() override;

    // The rule panel, shown by the host at the sheet's right edge (the sheet is 120 pixels wider).
    CDialog& GetSheetStrip() override { return m_rulePanel; }
    int GetSheetStripWidth() const override { return 120; }

    int m_nNextRuleNumber = 1;
    CString m_strCurrentRule;
    CBatchDeviceDlg m_SchedulePage;
    CBatchDeviceIFPage m_IfPage;
    CBatchDeviceThenPage m_ThenPage;
    CBatchDeviceThenPage m_ElsePage{kElseCaption};
    CBatchDeviceParameterDlg m_VariablePage;
    CBatchDeviceExpr m_WorkRule;
    CObList m_Rules{10};

private:
    void BindRulePages();

    CDialog m_rulePanel;
};
