/*
 * Runs the page on its members, which hold what is shown; while the page is open, values are also
 * exchanged with the controls. LookUpPallet has the host fill m_records, and ShowRecord points
 * m_pCurrent at one record and copies its fields to the page. StepRecord moves along the list, and
 * AcceptChange writes amount and sign into the current record. OnApply hands the whole list to the
 * host, so a lookup has to come before a change, and an accepted change before applying.
 */
#include "wms/ZaikoMentePage.h"

#include <algorithm>
#include <cstdlib>

#include "fw/ui/DataExchange.h"

KX_IMPLEMENT_DYNCREATE(CZaikoMentePage, CObject)

namespace {

struct PageControl {
    UINT id;
    ControlKind kind;
    const char* text;
    UiRect rect;  // dialog units: left, top, right, bottom
    DWORD style;
};

using P = CZaikoMentePage;

// Only the change of the spin's position counts, not the position itself, so the range lies on
// both sides of the starting 0 and the user can step down from there.
constexpr int kSpinRange = 30000;

// The edits and the lengths of the stock database's columns they stand for.
struct EditLimit {
    UINT id;
    CString P::*text;
    int length;
};
// DoDataExchange walks this table, so one row is enough to have an edit both transferred and held
// to its length.
const EditLimit kLimits[] = {
    {P::IDC_PALLET_ID, &P::m_strPalletID, 6},    {P::IDC_PRODUCT_CODE, &P::m_strProductCode, 13},
    {P::IDC_WAYBILL_NO, &P::m_strWaybillNo, 13}, {P::IDC_PRODUCT_KIND, &P::m_strProductKind, 2},
    {P::IDC_WAYBILL_LINE, &P::m_strWaybillLine, 2}, {P::IDC_SEQ_NO, &P::m_strSeqNo, 2},
    {P::IDC_DEPT_CODE, &P::m_strDeptCode, 4},    {P::IDC_P_NO, &P::m_strPNo, 9},
};

// The constructor adds one control per row. Labels and group boxes carry ID 0, as no code here
// addresses them; the edits that only the code fills are read-only.
const PageControl kControls[] = {
    {0, ControlKind::Static, "PalletID", {10, 12, 60, 24}, 0},
    {P::IDC_PALLET_ID, ControlKind::Edit, "", {64, 10, 140, 24}, 0},
    {P::IDC_PALLET_CHOSEN, ControlKind::Check, "确定", {148, 12, 200, 24}, 0},
    {0, ControlKind::GroupBox, "商品信息", {6, 32, 328, 210}, 0},
    {0, ControlKind::Static, "商品CD", {14, 48, 80, 60}, 0},
    {P::IDC_PRODUCT_CODE, ControlKind::Edit, "", {84, 46, 200, 60}, 0},
    {0, ControlKind::Static, "货单NO", {14, 68, 80, 80}, 0},
    {P::IDC_WAYBILL_NO, ControlKind::Edit, "", {84, 66, 200, 80}, 0},
    {0, ControlKind::Static, "商品区分", {14, 88, 80, 100}, 0},
    {P::IDC_PRODUCT_KIND, ControlKind::Edit, "", {84, 86, 120, 100}, 0},
    {0, ControlKind::Static, "货单行", {14, 108, 80, 120}, 0},
    {P::IDC_WAYBILL_LINE, ControlKind::Edit, "", {84, 106, 120, 120}, 0},
    {0, ControlKind::Static, "SEQNO", {14, 128, 80, 140}, 0},
    {P::IDC_SEQ_NO, ControlKind::Edit, "", {84, 126, 120, 140}, 0},
    {0, ControlKind::Static, "部署CD", {14, 148, 80, 160}, 0},
    {P::IDC_DEPT_CODE, ControlKind::Edit, "", {84, 146, 140, 160}, 0},
    {0, ControlKind::Static, "P-NO", {14, 168, 80, 180}, 0},
    {P::IDC_P_NO, ControlKind::Edit, "", {84, 166, 180, 180}, 0},
    {0, ControlKind::Static, "装载数", {14, 188, 80, 200}, 0},
    {P::IDC_LOADED_QTY, ControlKind::Edit, "", {84, 186, 140, 200}, StyleReadOnly},
    {0, ControlKind::Static, "页", {220, 48, 240, 60}, 0},
    {P::IDC_PAGE, ControlKind::Edit, "", {244, 46, 290, 60}, StyleReadOnly},
    {P::IDC_RECORD_SPIN, ControlKind::Spin, "", {292, 46, 304, 60}, 0},
    {0, ControlKind::Static, "增减值:", {14, 222, 70, 234}, 0},
    {P::IDC_SIGN, ControlKind::Edit, "", {74, 220, 90, 234}, StyleReadOnly},
    {P::IDC_SIGN_BUTTON, ControlKind::Button, "+ -", {94, 220, 124, 234}, 0},
    {P::IDC_AMOUNT, ControlKind::Edit, "", {128, 220, 190, 234}, 0},
    {0, ControlKind::Static, "个", {194, 222, 206, 234}, 0},
    {P::IDC_AMOUNT_CHOSEN, ControlKind::Check, "确定", {212, 222, 260, 234}, 0},
    {0, ControlKind::GroupBox, "全部库存信息", {6, 250, 328, 290}, 0},
    {P::IDC_SELECT_ALL, ControlKind::Button, "选择", {14, 264, 80, 280}, 0},
};

}  // namespace

CZaikoMentePage::CZaikoMentePage() : CPropertyPage(IDD, "Zaiko Mente") {
    for (const PageControl& c : kControls) AddControl(c.id, c.kind, c.text, c.rect, c.style);
    SetRange(IDC_RECORD_SPIN, -kSpinRange, kSpinRange);
}

CZaikoMentePage::~CZaikoMentePage() { DeleteRecords(); }

void CZaikoMentePage::DeleteRecords() {
    // m_pCurrent points into the list, so it is cleared before the records go.
    m_pCurrent = nullptr;
    while (!m_records.IsEmpty()) delete m_records.RemoveHead();
}

void CZaikoMentePage::DoDataExchange(CDataExchange* pDX) {
    for (const EditLimit& edit : kLimits) {
        DDX_Text(pDX, edit.id, this->*edit.text);
        DDV_MaxChars(pDX, this->*edit.text, edit.length);
    }
    DDX_Text(pDX, IDC_PAGE, m_strPage);
    DDX_Text(pDX, IDC_AMOUNT, m_strAmount);
    DDX_Check(pDX, IDC_PALLET_CHOSEN, m_bPalletChosen);
    DDX_Text(pDX, IDC_LOADED_QTY, m_strLoadedQty);
    DDX_Check(pDX, IDC_AMOUNT_CHOSEN, m_bAmountChosen);
    DDX_Text(pDX, IDC_SIGN, m_strSign);
}

BOOL CZaikoMentePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    InitialisePage();
    UpdateData(FALSE);
    return TRUE;
}

BOOL CZaikoMentePage::OnCommand(UINT id) {
    switch (id) {
    case IDC_PALLET_CHOSEN: LookUpPallet(); return TRUE;
    case IDC_AMOUNT_CHOSEN: AcceptChange(); return TRUE;
    case IDC_SIGN_BUTTON: ToggleSign(); return TRUE;
    case IDC_SELECT_ALL:
        if (m_pHost) m_pHost->ShowAllStock();
        return TRUE;
    default: return CPropertyPage::OnCommand(id);
    }
}

BOOL CZaikoMentePage::OnChange(UINT id) {
    if (id != IDC_RECORD_SPIN) return CPropertyPage::OnChange(id);
    const int pos = GetPos(IDC_RECORD_SPIN);
    // When the spin goes from 4 to 5 the delta is 1, from 4 to 2 it is -2. The new position is
    // stored so that the next change is measured from here.
    const int delta = pos - m_nSpinPos;
    m_nSpinPos = pos;
    StepRecord(delta);
    return TRUE;
}

BOOL CZaikoMentePage::OnApply() {
    if (m_bAmountChosen && m_pHost) m_pHost->ApplyStockChanges(m_records);
    return CPropertyPage::OnApply();
}

// The records stay in m_records; only the pointer to the current one goes, which makes
// AcceptChange refuse until ShowRecord sets it again.
void CZaikoMentePage::InitialisePage() {
    for (CString* text : {&m_strProductCode, &m_strWaybillNo, &m_strProductKind, &m_strWaybillLine, &m_strSeqNo,
                          &m_strDeptCode, &m_strPNo, &m_strPage, &m_strAmount, &m_strLoadedQty, &m_strSign})
        text->Empty();
    m_nPageIndex = 0;
    m_pCurrent = nullptr;
}

void CZaikoMentePage::LookUpPallet() {
    if (IsOpen()) UpdateData(TRUE);
    if (m_strPalletID.IsEmpty() || !m_pHost) {
        m_bPalletChosen = 0;
        InitialisePage();
    } else {
        // The page owns the earlier pallet's records, so they are deleted before the host fills
        // the list again.
        DeleteRecords();
        if (m_pHost->LookUpPalletStock(m_strPalletID, m_records)) {
            m_bPalletChosen = 1;
            m_strRecordCount = FormatString("%d", int(m_records.GetCount()));
            ShowRecord(1);
        } else {
            m_bPalletChosen = 0;
            InitialisePage();
        }
    }
    // Where the lookup was refused nothing has reached the controls yet; this transfer clears them
    // and unticks the box.
    if (IsOpen()) UpdateData(FALSE);
}

void CZaikoMentePage::ToggleSign() {
    if (m_strProductCode.IsEmpty()) {
        InitialisePage();
        if (IsOpen()) UpdateData(FALSE);
        return;
    }
    // Only the sign edit changes: an amount typed and not yet accepted stays as typed.
    m_strSign = CString(m_strSign == "+" ? "-" : "+");
    if (IsOpen()) SetDlgItemText(IDC_SIGN, m_strSign);
}

void CZaikoMentePage::ShowRecord(int n) {
    if (m_records.IsEmpty()) return;
    const int count = int(m_records.GetCount());
    // With three records, n = 2 gives index 1, while 0 or 4 gives index 2, the last.
    const int index = n >= 1 && n <= count ? n - 1 : count - 1;
    POSITION pos = m_records.FindIndex(index);
    m_pCurrent = pos ? static_cast<CZaikoMenteRecord*>(m_records.GetAt(pos)) : nullptr;
    if (m_pCurrent) {
        m_strProductCode = m_pCurrent->m_strProductCode;
        m_strWaybillNo = m_pCurrent->m_strWaybillNo;
        m_strProductKind = m_pCurrent->m_strProductKind;
        m_strWaybillLine = m_pCurrent->m_strWaybillLine;
        m_strSeqNo = m_pCurrent->m_strSeqNo;
        m_strDeptCode = m_pCurrent->m_strDeptCode;
        m_strPNo = m_pCurrent->m_strPNo;
        m_strLoadedQty = m_pCurrent->m_strLoadedQty;
    }
    if (m_strProductCode.IsEmpty()) {
        InitialisePage();
    } else {
        // StepRecord sets the page number before it calls, so "1" is filled in only when no number
        // stands there.
        if (m_strPage.IsEmpty()) m_strPage = CString("1");
        // A record shown anew has no accepted change yet.
        m_bAmountChosen = 0;
        if (m_strSign.IsEmpty()) m_strSign = CString("+");
    }
    if (IsOpen()) UpdateData(FALSE);
}

void CZaikoMentePage::StepRecord(int delta) {
    // The max keeps the upper bound from falling below 0 when no count is set, because std::clamp
    // needs low <= high. With three records last is 2, so a delta of 5 from index 1 ends at index
    // 2, page 3.
    const int last = std::max(0, atoi(m_strRecordCount) - 1);
    m_nPageIndex = std::clamp(m_nPageIndex + delta, 0, last);
    m_strPage = FormatString("%d", m_nPageIndex + 1);
    ShowRecord(m_nPageIndex + 1);
}

void CZaikoMentePage::AcceptChange() {
    if (!m_pCurrent) {
        m_bAmountChosen = 0;
        if (IsOpen()) CheckDlgButton(IDC_AMOUNT_CHOSEN, 0);
        return;
    }
    if (IsOpen()) {
        m_strAmount = GetDlgItemText(IDC_AMOUNT);
        m_strSign = GetDlgItemText(IDC_SIGN);
    }
    // A removal may equal the loaded quantity but not exceed it: with 10 loaded, "-" 10 is
    // accepted and "-" 12 refused, while "+" has no upper limit here. An amount that does not
    // start with a number compares as 0.
    if (m_strAmount.IsEmpty() || m_strSign.IsEmpty()) {
        m_bAmountChosen = 0;
    } else if (m_strSign == "-" && atoi(m_strAmount) > atoi(m_pCurrent->m_strLoadedQty)) {
        // The member is emptied before ShowRecord, whose UpdateData would otherwise put the
        // refused amount back into the edit.
        m_strAmount.Empty();
        m_bAmountChosen = 0;
        if (IsOpen()) SetDlgItemText(IDC_AMOUNT, "");
        ShowRecord(m_nPageIndex + 1);
        return;
    } else {
        // The record lies in m_records, which is how the change reaches the host in OnApply;
        // accepting again replaces it.
        m_pCurrent->m_strChange = m_strAmount;
        m_pCurrent->m_strSign = m_strSign;
        m_bAmountChosen = 1;
    }
    if (IsOpen()) CheckDlgButton(IDC_AMOUNT_CHOSEN, m_bAmountChosen);
}
