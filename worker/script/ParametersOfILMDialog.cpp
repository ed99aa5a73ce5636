/*
 * Holds its own copy of the lines from construction until OnInitDialog puts them into the list
 * box, so the caller's list need not outlive the constructor call.
 */
#include "worker/script/ParametersOfILMDialog.h"

CParametersOfILMDialog::CParametersOfILMDialog(const CStringList& lines) : CDialog(IDD) {
    SetWindowText("Parameters of InstructionListMan");
    AddControl(IDC_LIST, ControlKind::List);
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    for (const CString& line : lines) m_lines.AddTail(line);
}

BOOL CParametersOfILMDialog::Create() { return CDialog::Create(IDD, nullptr); }

BOOL CParametersOfILMDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const CString& line : m_lines) AddItem(IDC_LIST, line.c_str());
    return TRUE;
}
