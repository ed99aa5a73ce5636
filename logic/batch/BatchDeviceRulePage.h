#pragma once
// CBatchDeviceRulePage: what the condition page and the action pages of the batch device's sheet
// share. Each shows the term list of the bound rule five rows at a time; a row has a check box, an
// operand (device, variable, member) whose type chooses the operators and the default constant,
// an operator, a constant with its check box, and a right operand of a fitting type. The pages
// differ in which variables the operand offers and in what the row holds besides.
#include <vector>

#include "fw/String.h"
#include "fw/StringMap.h"
#include "fw/ui/PropertyPage.h"
#include "propsheet/ListPager.h"

class CBatchDeviceExpr;
class CBatchDeviceExprTerm;
class CGLElement;

class CBatchDeviceRulePage : public CPropertyPage {
public:
    static constexpr int kRows = 5;
    static constexpr UINT IDC_NEXT_PAGE = 1445;
    static constexpr UINT IDC_PREVIOUS_PAGE = 1443;
    static constexpr UINT IDC_PAGE_LABEL = 1444;

    // Controls of row r that both kinds of page have.
    static UINT RowCheckId(int r) { return 117 + r; }
    static UINT OperandDeviceId(int r) { return 1683 + r; }
    static UINT OperandVariableId(int r) { return 1688 + r; }
    static UINT OperandMemberId(int r) { return 1693 + r; }
    static UINT OperatorId(int r) { return 1698 + r; }
    static UINT ConstantCheckId(int r) { return 1703 + r; }
    static UINT ConstantId(int r) { return 1708 + r; }
    static UINT RightDeviceId(int r);
    static UINT RightVariableId(int r);
    static UINT RightMemberId(int r);

    // Binds the page to the rule and shows it from its first row page (null: no rows).
    virtual void SetRule(CBatchDeviceExpr* rule);
    CBatchDeviceExpr* GetRule() const { return m_pRule; }
    CListPager& GetPager() { return m_pager; }

    BOOL OnKillActive() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Set by the sheet's host before the sheet opens: the devices the operands resolve in and the
    // device that owns the rules.
    CMapStringToPtr* m_pDeviceMap = nullptr;
    CGLElement* m_pOwnDevice = nullptr;

protected:
    // The operators an operand offers: for the switch variables, numbers, texts and flags.
    struct OperatorChoices {
        std::vector<const char*> switches, numbers, texts, flags;
    };

    CBatchDeviceRulePage(UINT templateId, const char* caption);

    // The page's term list of the bound rule (null without one).
    virtual CObList* Terms() const = 0;
    // Fills the controls from the bound rule; writes them into it.
    virtual void Show() = 0;
    virtual void Store() = 0;
    virtual const OperatorChoices& Operators() const = 0;
    // The operand's variable list for its device, then its members and the type.
    virtual void RefillOperand(int r) = 0;
    // The operand's member list for its variable, then the type.
    virtual void RefillOperandMembers(int r) = 0;
    virtual void UpdateOperandType(int r) = 0;
    virtual void UpdateRowEnabling(int r) = 0;

    // Headings over the rows' shared columns (operand device, variable and member, operator, value,
    // right device, variable and member), the first at x, the headings' top at top.
    void AddSharedColumnHeadings(int x, int top);
    // The shared controls of row r (but its check box) at top, the operand's device at x.
    void AddSharedRowControls(int r, int top, int x);
    // The pager's buttons and label, their top at top.
    void AddPagerControls(int top);
    // The handlers of the rows' shared controls and of the pager buttons.
    void BindRowHandlers();
    void AttachPager();
    CBatchDeviceExprTerm* ShownTerm(int r) const;
    CBatchDeviceExprTerm* StoredTerm(int r) const;
    CGLElement* OperandDevice(int r);
    CGLElement* RightDevice(int r);

    void FillOperators(int r);
    void FillRightOperand(int r);
    void FillRightMembers(int r);
    // The operand's type changed: operators, default constant, the right operand when it no longer
    // fits, enabling.
    void OperandTypeChanged(int r);
    // Operator, constant and right operand of the row from the term (after its operand is shown).
    void ShowOperatorAndRight(int r, const CBatchDeviceExprTerm& term);
    // Row check, operand, operator, constant and right operand into the term.
    void StoreShared(int r, CBatchDeviceExprTerm& term);
    // The shared controls of a row without a term.
    void ClearShared(int r);

    void OnRowCheck(int r);
    void OnOperandDeviceChange(int r);
    void OnOperandVariableChange(int r);
    void OnOperandMemberChange(int r);
    void OnRightDeviceChange(int r);
    void OnRightVariableChange(int r);
    void OnOperatorChange(int r);
    void OnPage(bool next);

    CBatchDeviceExpr* m_pRule = nullptr;
    CListPager m_pager;

    int m_bRowValid[kRows] = {};
    int m_nOperandDevice[kRows] = {};
    int m_nOperandVariable[kRows] = {};
    int m_nOperandMember[kRows] = {};
    int m_nOperator[kRows] = {};
    int m_bConstant[kRows] = {};
    CString m_strConstant[kRows];
    int m_nRightDevice[kRows] = {};
    int m_nRightVariable[kRows] = {};
    int m_nRightMember[kRows] = {};
    CString m_strOperandType[kRows];
    CString m_strRightType[kRows];
};
