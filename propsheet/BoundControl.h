#pragma once
// CBoundControl: a labelled control of a dialog, bound to the program by the code that fills the
// dialog. Its label comes from the string table (LoadStringOrError: a missing text shows its key in
// an error box and leaves the label empty); the control is enabled once it has been given a label.
// Show puts the state and the label into the dialog. The value fields and radio groups build on it,
// their label control being this control.
#include "fw/String.h"
#include "fw/Types.h"

class CDialog;

class CBoundControl {
public:
    CBoundControl(CDialog* dialog, UINT controlId);
    virtual ~CBoundControl() = default;
    CBoundControl(const CBoundControl&) = delete;
    CBoundControl& operator=(const CBoundControl&) = delete;

    // Loads the label (string id, or the key itself for id 0) and marks the control enabled.
    void SetLabel(UINT stringId, const char* key);
    // Enables or disables the control by its flag and sets its text to the label.
    virtual void Show();

    CDialog* m_pDialog;
    UINT m_nControlId;
    int m_bEnabled = 0;
    CString m_strLabel;
};
