#include "fw/ui/DataExchange.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "fw/CodePage.h"
#include "fw/ui/Dialog.h"

CDataExchange::CDataExchange(CDialog* dlg, BOOL bSaveAndValidate, bool validateOnly)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(dlg), m_bValidateOnly(validateOnly) {}

DialogControl& CDataExchange::PrepareCtrl(UINT id) {
    DialogControl* c = m_pDlgWnd->GetControl(id);
    if (!c) throw std::logic_error(FormatString("data exchange: dialog has no control %u", id).str());
    m_idLastControl = id;
    return *c;
}

void CDataExchange::Fail(const CString& message) { throw CDataExchangeFailure{m_idLastControl, message}; }

void CDataExchange::RestoreMembers() {
    for (auto it = m_restore.rbegin(); it != m_restore.rend(); ++it) (*it)();
    m_restore.clear();
}

CString DataExchangeIntMessage() { return "Please enter an integer."; }
CString DataExchangeNumberMessage() { return "Please enter a number."; }
CString DataExchangeIntRangeMessage(long long lo, long long hi) {
    return FormatString("Please enter an integer between %lld and %lld.", lo, hi);
}
CString DataExchangeRealRangeMessage(const CString& lo, const CString& hi) {
    return FormatString("Please enter a number between %s and %s.", lo.c_str(), hi.c_str());
}
CString DataExchangeMaxCharsMessage(int count) {
    return FormatString("Please enter no more than %d characters.", count);
}

CString FormatDialogFloat(float value) { return FormatString("%.*g", FLT_DIG, double(value)); }
CString FormatDialogDouble(double value) { return FormatString("%.*g", DBL_DIG, value); }

namespace {

bool OnlyBlanks(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    return *p == '\0';
}

bool ParseLong(const char* text, long long& value) {
    if (!text) return false;
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(p, &end, 10);
    return end != p && errno == 0 && OnlyBlanks(end);
}

}  // namespace

BOOL ParseDialogInt(const char* text, int& value) {
    long long v = 0;
    if (!ParseLong(text, v) || v < INT_MIN || v > INT_MAX) return FALSE;
    value = int(v);
    return TRUE;
}

BOOL ParseDialogUInt(const char* text, UINT& value) {
    long long v = 0;
    if (!ParseLong(text, v) || v < 0 || v > (long long)UINT_MAX) return FALSE;
    value = UINT(v);
    return TRUE;
}

BOOL ParseDialogDouble(const char* text, double& value) {
    if (!text) return FALSE;
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) return FALSE;
    char* end = nullptr;
    double v = std::strtod(p, &end);
    if (end == p || !OnlyBlanks(end) || std::isnan(v) || std::isinf(v)) return FALSE;
    value = v;
    return TRUE;
}

void DDX_Text(CDataExchange* pDX, UINT id, CString& value) {
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) pDX->Store(value, pDX->m_pDlgWnd->GetDlgItemText(id));
    else pDX->m_pDlgWnd->SetDlgItemText(id, value);
}

void DDX_Text(CDataExchange* pDX, UINT id, int& value) {
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        int v = 0;
        if (!ParseDialogInt(pDX->m_pDlgWnd->GetDlgItemText(id), v)) pDX->Fail(DataExchangeIntMessage());
        pDX->Store(value, v);
    } else {
        pDX->m_pDlgWnd->SetDlgItemText(id, FormatString("%d", value));
    }
}

void DDX_Text(CDataExchange* pDX, UINT id, UINT& value) {
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        UINT v = 0;
        if (!ParseDialogUInt(pDX->m_pDlgWnd->GetDlgItemText(id), v)) pDX->Fail(DataExchangeIntMessage());
        pDX->Store(value, v);
    } else {
        pDX->m_pDlgWnd->SetDlgItemText(id, FormatString("%u", value));
    }
}

void DDX_Text(CDataExchange* pDX, UINT id, float& value) {
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseDialogDouble(pDX->m_pDlgWnd->GetDlgItemText(id), v) || std::fabs(v) > FLT_MAX)
            pDX->Fail(DataExchangeNumberMessage());
        pDX->Store(value, float(v));
    } else {
        pDX->m_pDlgWnd->SetDlgItemText(id, FormatDialogFloat(value));
    }
}

void DDX_Text(CDataExchange* pDX, UINT id, double& value) {
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseDialogDouble(pDX->m_pDlgWnd->GetDlgItemText(id), v)) pDX->Fail(DataExchangeNumberMessage());
        pDX->Store(value, v);
    } else {
        pDX->m_pDlgWnd->SetDlgItemText(id, FormatDialogDouble(value));
    }
}

void DDX_Check(CDataExchange* pDX, UINT id, int& value) {
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) pDX->Store(value, pDX->m_pDlgWnd->IsDlgButtonChecked(id));
    else pDX->m_pDlgWnd->CheckDlgButton(id, value);
}

void DDX_Radio(CDataExchange* pDX, UINT id, int& value) {
    pDX->PrepareCtrl(id);
    std::vector<UINT> group = pDX->m_pDlgWnd->RadioGroupOf(id);
    if (pDX->m_bSaveAndValidate) {
        int checked = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (pDX->m_pDlgWnd->IsDlgButtonChecked(group[i])) {
                checked = int(i);
                break;
            }
        pDX->Store(value, checked);
    } else {
        for (size_t i = 0; i < group.size(); ++i)
            pDX->m_pDlgWnd->CheckDlgButton(group[i], int(i) == value ? 1 : 0);
    }
}

namespace {

void ExchangeSelection(CDataExchange* pDX, UINT id, int& value) {
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) pDX->Store(value, pDX->m_pDlgWnd->GetCurSel(id));
    else pDX->m_pDlgWnd->SetCurSel(id, value);
}

}  // namespace

void DDX_CBIndex(CDataExchange* pDX, UINT id, int& value) { ExchangeSelection(pDX, id, value); }
void DDX_LBIndex(CDataExchange* pDX, UINT id, int& value) { ExchangeSelection(pDX, id, value); }
void DDX_TabIndex(CDataExchange* pDX, UINT id, int& value) { ExchangeSelection(pDX, id, value); }

void DDX_CBString(CDataExchange* pDX, UINT id, CString& value) {
    DialogControl& c = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        pDX->Store(value, pDX->m_pDlgWnd->GetDlgItemText(id));
        return;
    }
    int found = pDX->m_pDlgWnd->FindItemPrefix(id, value);
    if (found >= 0) pDX->m_pDlgWnd->SetCurSel(id, found);
    else if (!c.Has(StyleDropList)) pDX->m_pDlgWnd->SetDlgItemText(id, value);
}

void DDX_CBStringExact(CDataExchange* pDX, UINT id, CString& value) {
    DialogControl& c = pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        pDX->Store(value, pDX->m_pDlgWnd->GetDlgItemText(id));
        return;
    }
    int found = pDX->m_pDlgWnd->FindItemExact(id, value);
    if (found >= 0) pDX->m_pDlgWnd->SetCurSel(id, found);
    else if (!c.Has(StyleDropList)) pDX->m_pDlgWnd->SetDlgItemText(id, value);
}

void DDX_LBString(CDataExchange* pDX, UINT id, CString& value) {
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) pDX->Store(value, pDX->m_pDlgWnd->GetDlgItemText(id));
    else pDX->m_pDlgWnd->SetCurSel(id, pDX->m_pDlgWnd->FindItemPrefix(id, value));
}

void DDX_Slider(CDataExchange* pDX, UINT id, int& value) {
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) pDX->Store(value, pDX->m_pDlgWnd->GetPos(id));
    else pDX->m_pDlgWnd->SetPos(id, value);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum) {
    if (pDX->m_bSaveAndValidate && (value < minimum || value > maximum))
        pDX->Fail(DataExchangeIntRangeMessage(minimum, maximum));
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum) {
    if (pDX->m_bSaveAndValidate && (value < minimum || value > maximum))
        pDX->Fail(DataExchangeIntRangeMessage(minimum, maximum));
}

void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minimum, float maximum) {
    if (pDX->m_bSaveAndValidate && (value < minimum || value > maximum))
        pDX->Fail(DataExchangeRealRangeMessage(FormatDialogFloat(minimum), FormatDialogFloat(maximum)));
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum) {
    if (pDX->m_bSaveAndValidate && (value < minimum || value > maximum))
        pDX->Fail(DataExchangeRealRangeMessage(FormatDialogDouble(minimum), FormatDialogDouble(maximum)));
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int count) {
    if (pDX->m_bSaveAndValidate && (long long)fw::SystemByteLength(value.view()) > count) pDX->Fail(DataExchangeMaxCharsMessage(count));
}
