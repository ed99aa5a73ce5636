/*
 * Shows a fixed set of text lines in a list box with an OK button: the constructor copies the
 * lines, and OnInitDialog adds them once the dialog is set up.
 */
#include "worker/script/InstructionTraceDialog.h"

CInstructionTraceDialog::CInstructionTraceDialog(const CStringList& lines) : CDialog(IDD) {
    SetWindowText("Parameters of InstructionListMan");
    AddControl(IDC_LIST, ControlKind::List);
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    for (const CString& line : lines) m_lines.AddTail(line);
}

BOOL CInstructionTraceDialog::Create() { return CDialog::Create(IDD, nullptr); }

BOOL CInstructionTraceDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const CString& line : m_lines) AddItem(IDC_LIST, line.c_str());
    return TRUE;
}
