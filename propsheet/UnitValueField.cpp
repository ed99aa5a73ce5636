/*
 * Keeps a field's value in the document's display unit while the bound float is kept in model
 * units. Init copies the variable and converts the copy, DoDataExchange moves the copy to and from
 * the edit box, and Apply stores it and converts the variable back. Both directions choose the
 * conversion by m_nUnitKind, so the kind has to stay the same between Init and Apply.
 */
#include "propsheet/UnitValueField.h"

#include "core/doc/KorvexDoc.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/Dialog.h"

namespace {
constexpr int kUnitLength = 1;
constexpr int kUnitSpeed = 2;
constexpr int kUnitTime = 3;
}  // namespace

CUnitValueField::CUnitValueField(CDialog* dialog, UINT editId, UINT labelId, UINT unitLabelId)
    : CBoundControl(dialog, labelId), m_nEditId(editId), m_nUnitLabelId(unitLabelId) {}

void CUnitValueField::Init(const CKorvexDoc* document, float* variable, UINT labelId, const char* labelKey,
                           int unitKind) {
    SetLabel(labelId, labelKey);
    m_pVariable = variable;
    m_bBound = variable != nullptr;
    m_nUnitKind = unitKind;
    if (variable) m_fValue = *variable;
    ToDisplayUnit(document);
}

void CUnitValueField::SetUnitText(const char* unit) {
    m_strUnit = unit ? unit : "";
    m_bUnitEnabled = 1;
}

// Converts m_fValue in place, so a second call on the same value would convert it twice. A kind
// without a conversion returns before the unit label is enabled.
void CUnitValueField::ToDisplayUnit(const CKorvexDoc* document) {
    if (!document) return;
    switch (m_nUnitKind) {
    case kUnitLength:
        m_fValue = float(document->LengthToDisplayUnit(m_fValue));
        m_strUnit = document->GetLengthUnitName();
        break;
    case kUnitSpeed:
        m_fValue = float(document->SpeedToDisplayUnit(m_fValue));
        m_strUnit = document->GetSpeedUnitName();
        break;
    case kUnitTime:
        m_fValue = float(document->TimeToDisplayUnit(m_fValue));
        m_strUnit = document->GetTimeUnitName();
        break;
    default:
        return;
    }
    m_bUnitEnabled = 1;
}

// Between the two steps the variable holds a display-unit number. Because m_fValue is stored
// afresh each time, Apply can run again without converting twice.
int CUnitValueField::Apply(const CKorvexDoc* document) {
    if (!m_bBound) return 0;
    *m_pVariable = m_fValue;
    return FromDisplayUnit(document);
}

int CUnitValueField::FromDisplayUnit(const CKorvexDoc* document) {
    if (!m_pVariable || !document) return 0;
    float& v = *m_pVariable;
    switch (m_nUnitKind) {
    case kUnitLength: v = float(document->LengthFromDisplayUnit(v)); break;
    case kUnitSpeed: v = float(document->SpeedFromDisplayUnit(v)); break;
    case kUnitTime: v = float(document->TimeFromDisplayUnit(v)); break;
    default: break;
    }
    return 0;
}

void CUnitValueField::Show() {
    CBoundControl::Show();
    m_pDialog->EnableControl(m_nEditId, m_bEnabled != 0);
    m_pDialog->EnableControl(m_nUnitLabelId, m_bUnitEnabled != 0);
    m_pDialog->SetDlgItemText(m_nUnitLabelId, m_strUnit);
}

void CUnitValueField::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, m_nEditId, m_fValue); }
