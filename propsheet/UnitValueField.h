#pragma once
// CUnitValueField: a labelled edit box with a unit label that shows a float variable of the program
// in the document's display unit. Unit kinds: 1 length, 2 speed, 3 time; any other kind shows the
// value as it is, with a unit text the owner may give (SetUnitText).
#include "fw/String.h"
#include "propsheet/BoundControl.h"

class CDataExchange;
class CKorvexDoc;

class CUnitValueField : public CBoundControl {
public:
    CUnitValueField(CDialog* dialog, UINT editId, UINT labelId, UINT unitLabelId);

    // Loads the label, takes the variable's value and converts it to the display unit of its kind.
    void Init(const CKorvexDoc* document, float* variable, UINT labelId, const char* labelKey, int unitKind);
    // A unit text of the owner's (for kinds without a display unit); enables the unit label.
    void SetUnitText(const char* unit);
    // Converts the value to the document's display unit and takes the unit's name as unit text.
    void ToDisplayUnit(const CKorvexDoc* document);
    // The variable takes the edited value, converted back to model units; answers 0.
    int Apply(const CKorvexDoc* document);
    // Converts the bound variable in place from the display unit to model units; answers 0.
    int FromDisplayUnit(const CKorvexDoc* document);
    // Label and edit by the field's flag, the unit label by its own.
    void Show() override;
    void DoDataExchange(CDataExchange* pDX);

    UINT m_nEditId;
    UINT m_nUnitLabelId;
    CString m_strUnit;
    int m_bUnitEnabled = 0;
    float m_fValue = 0.0f;
    int m_bBound = 0;
    int m_nUnitKind = 0;
    float* m_pVariable = nullptr;
};
