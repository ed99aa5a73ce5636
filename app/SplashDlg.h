#pragma once
// CSplashDlg: the picture shown at start-up. Modeless; it closes itself after three seconds, on a
// key press or on a click, and deletes itself when its window is gone.
#include "fw/ui/Dialog.h"

class CSplashDlg : public CDialog {
public:
    enum : UINT { IDD = 184, IDC_PICTURE = 1221, IDB_SPLASH = 185, TIMER_ID = 100, TIMER_MS = 3000 };

    // pictureWidth/Height: the picture's size in pixels.
    explicit CSplashDlg(CDialog* parent = nullptr, int pictureWidth = 400, int pictureHeight = 300);
    BOOL Create();

    BOOL OnInitDialog() override;
    void OnTimer(UINT id) override;
    BOOL OnKeyDown(UINT key) override;
    void OnLButtonDown(int x, int y) override;
    void PostNcDestroy() override { delete this; }

private:
    void Dismiss();
    int m_nPictureWidth;
    int m_nPictureHeight;
};
