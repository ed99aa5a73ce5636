#pragma once
// CChangeVariableDialog: the modal dialog 189 "Change Variable" that edits one value under a
// label; the caller puts the parameter's name into the label and the current value into the
// field, and reads the value back after OK.
#include "fw/ui/Dialog.h"

class CChangeVariableDialog : public CDialog {
public:
    enum : UINT { IDD = 189, IDC_VALUE = 1272, IDC_LABEL = 1273 };

    explicit CChangeVariableDialog(CDialog* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    float m_fValue = 0.0f;
    CString m_strLabel;
};
