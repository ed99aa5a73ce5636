#pragma once
// CProgressDlg: a small modeless window with a progress bar and one line of text, shown in the
// middle of the desktop above all other windows while a long task runs. Its user sets the bar's
// range (0 to the number of steps) and position on IDC_PROGRESS, the caption and the text.
#include "fw/String.h"
#include "fw/ui/Dialog.h"

class CProgressDlg : public CDialog {
public:
    enum : UINT { IDD = 333, IDC_TEXT = 1839, IDC_PROGRESS = 1902 };

    explicit CProgressDlg(CDialog* parent = nullptr);

    // Remembers the parent's window rectangle (the main window's without a parent) and shows the
    // dialog modeless; TRUE when it is open.
    BOOL Create(UINT templateId, CDialog* parent);
    // Centres the window on the desktop, keeping its size, top-most; shows the text.
    BOOL OnInitDialog() override;
    // The text line (also shown at once when the window is open).
    void SetText(const char* text);

    CString m_strText;
    UiRect m_rectParent;
};
