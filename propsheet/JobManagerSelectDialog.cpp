/*
 * Lets the user tick names and stores the ticked positions as decimal text in the caller's list.
 * SetLists must come before the dialog opens, because OnInitDialog fills the check list from both
 * lists.
 */
#include "propsheet/JobManagerSelectDialog.h"

#include <cstdlib>

CJobManagerSelectDialog::CJobManagerSelectDialog() : CDialog(IDD, nullptr) {
    SetWindowText("选择作业管理器");
    AddControl(IDC_MANAGER_LIST, ControlKind::List, "", {7, 7, 180, 120}, StyleCheckList);
    AddControl(IDOK, ControlKind::Button, "OK", {20, 126, 80, 140}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "取消", {100, 126, 160, 140});
}

void CJobManagerSelectDialog::SetLists(CStringList* names, CStringList* selected) {
    m_pNames = names;
    m_pSelected = selected;
}

BOOL CJobManagerSelectDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    ResetContent(IDC_MANAGER_LIST);
    if (m_pNames)
        for (POSITION pos = m_pNames->GetHeadPosition(); pos;) AddItem(IDC_MANAGER_LIST, m_pNames->GetNext(pos).c_str());
    // The items have to exist before they can be ticked, so the names go in first. An entry "2"
    // ticks the third item.
    if (m_pSelected)
        for (POSITION pos = m_pSelected->GetHeadPosition(); pos;)
            SetItemCheck(IDC_MANAGER_LIST, std::atoi(m_pSelected->GetNext(pos).c_str()), 1);
    return TRUE;
}

void CJobManagerSelectDialog::OnOK() {
    if (m_pSelected) {
        // The list is rebuilt from the ticks: items 0 and 3 give "0", "3".
        // CJobRequestDialogPage::BuildManagerText relies on this ascending order.
        m_pSelected->RemoveAll();
        const int count = GetItemCount(IDC_MANAGER_LIST);
        for (int i = 0; i < count; ++i)
            if (GetItemCheck(IDC_MANAGER_LIST, i)) m_pSelected->AddTail(FormatString("%d", i));
    }
    CDialog::OnOK();
}
