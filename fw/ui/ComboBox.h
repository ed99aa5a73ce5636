#pragma once
// CComboBox: the control object a dialog attaches to one of its combo boxes. It reads the box
// through the dialog's control table, as the old platform's window calls did: the window style
// (which kind of combo box), the window text, the list and the selection.
#include "fw/String.h"
#include "fw/Types.h"

class CDialog;

// Combo-box kinds in the window style. A drop-down list has the drop-down bit as well.
constexpr DWORD CBS_SIMPLE = 0x0001;        // list always shown, edit field beside it
constexpr DWORD CBS_DROPDOWN = 0x0002;      // edit field with a list that drops down
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;  // list that drops down; the text is the selected item
constexpr int CB_ERR = -1;

class CComboBox {
public:
    CComboBox() = default;
    CComboBox(CDialog* dialog, UINT controlId) { Attach(dialog, controlId); }

    void Attach(CDialog* dialog, UINT controlId);
    CDialog* GetDialog() const { return m_pDialog; }
    UINT GetDlgCtrlID() const { return m_nControlId; }

    // The kind of combo box (CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST); 0 when the control is
    // missing or is no combo box.
    DWORD GetStyle() const;
    // What the box shows in its edit field (a drop-down list: the selected item, "" with none).
    void GetWindowText(CString& text) const;
    int GetCount() const;
    int GetCurSel() const;  // CB_ERR when nothing is selected
    // The list item's text; CB_ERR (text emptied) when there is no such item.
    int GetLBText(int index, CString& text) const;

private:
    CDialog* m_pDialog = nullptr;
    UINT m_nControlId = 0;
};
