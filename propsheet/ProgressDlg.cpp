#include "propsheet/ProgressDlg.h"

#include "fw/ui/UiHost.h"

namespace {
// The window's size in pixels.
constexpr int kWidth = 400;
constexpr int kHeight = 120;
}  // namespace

CProgressDlg::CProgressDlg(CDialog* parent) : CDialog(IDD, parent) {
    SetWindowText("对话框");
    AddControl(IDC_PROGRESS, ControlKind::Progress, "Progress1", {7, 7, 7 + 240, 7 + 14});
    AddControl(IDC_TEXT, ControlKind::Static, "", {7, 26, 7 + 240, 26 + 8});
    MoveWindow({0, 0, kWidth, kHeight});
}

BOOL CProgressDlg::Create(UINT templateId, CDialog* parent) {
    if (parent) m_pParent = parent;
    if (m_pParent) m_rectParent = m_pParent->GetWindowRect();
    else if (!GetUiHost().GetMainWindowRect(m_rectParent)) m_rectParent = UiRect{};
    return CDialog::Create(templateId, parent);
}

BOOL CProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    UiRect desktop = GetHost()->GetDesktopRect();
    UiRect own = GetWindowRect();
    int left = desktop.left + (desktop.Width() - own.Width()) / 2;
    int top = desktop.top + (desktop.Height() - own.Height()) / 2;
    MoveWindow({left, top, left + own.Width(), top + own.Height()});
    SetTopMost(true);
    SetDlgItemText(IDC_TEXT, m_strText);
    return TRUE;
}

void CProgressDlg::SetText(const char* text) {
    m_strText = text ? text : "";
    SetDlgItemText(IDC_TEXT, m_strText);
}
