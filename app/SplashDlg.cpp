#include "app/SplashDlg.h"

#include "fw/ui/UiHost.h"

CSplashDlg::CSplashDlg(CDialog* parent, int pictureWidth, int pictureHeight)
    : CDialog(IDD, parent), m_nPictureWidth(pictureWidth), m_nPictureHeight(pictureHeight) {
    DialogControl& picture = AddControl(IDC_PICTURE, ControlKind::Picture);
    picture.imageId = IDB_SPLASH;
}

BOOL CSplashDlg::Create() { return CDialog::Create(IDD, m_pParent); }

BOOL CSplashDlg::OnInitDialog() {
    // Sized to the picture, centred on the main window, or on the desktop when the main window is
    // smaller than the picture either way.
    UiHost* host = GetHost();
    UiRect around;
    if (!host->GetMainWindowRect(around) || around.Width() < m_nPictureWidth || around.Height() < m_nPictureHeight)
        around = host->GetDesktopRect();
    int left = around.left + (around.Width() - m_nPictureWidth) / 2;
    int top = around.top + (around.Height() - m_nPictureHeight) / 2;
    MoveWindow({left, top, left + m_nPictureWidth, top + m_nPictureHeight});
    SetTimer(TIMER_ID, TIMER_MS);
    return TRUE;
}

void CSplashDlg::Dismiss() {
    KillTimer(TIMER_ID);
    DestroyWindow();  // deletes this
}

void CSplashDlg::OnTimer(UINT id) {
    if (id == TIMER_ID) Dismiss();
}

BOOL CSplashDlg::OnKeyDown(UINT) {
    Dismiss();
    return TRUE;
}

void CSplashDlg::OnLButtonDown(int, int) { Dismiss(); }
