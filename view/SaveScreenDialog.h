#pragma once
// CSaveScreenDialog: the save-screen dialog (template 382, "保存画面"). The user picks a folder,
// a file name (proposed from the model's name and a running number), a magnification of the
// view's size (50 to 500 percent) and the format on a tab: "BMP/DIB" (uncompressed or RLE 8) or
// "JPG/JFIF" (colour space, sampling, quality). OK renders the view off screen at the output size
// and writes the file; the dialog closes only when the file was written, and only then are the
// choices stored in "DialogDefaults.ini".
#include "fw/ui/ImageTabCtrl.h"
#include "view/BitmapEncodingPage.h"
#include "view/JpegOptionsPage.h"
#include "view/PersistentDialog.h"

class CKorvexView;

class CSaveScreenDialog : public CPersistentDialog {
public:
    enum : UINT {
        IDD = 382,
        IDC_FOLDER = 1391,
        IDC_FILE_NAME = 1390,
        IDC_BROWSE = 1151,
        IDC_MAGNIFICATION = 1569,
        IDC_SPIN = 1388,
        IDC_OUTPUT_WIDTH = 1054,
        IDC_OUTPUT_HEIGHT = 1055,
        IDC_TAB = 2076,
        // The frames the tabs show their pages in.
        IDC_BMP_PAGE_FRAME = 1384,
        IDC_JPEG_PAGE_FRAME = 1383,
    };
    enum : int { TAB_BMP = 0, TAB_JPEG = 1, kMinMagnification = 50, kMaxMagnification = 500 };

    explicit CSaveScreenDialog(CKorvexView* view);
    ~CSaveScreenDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(UINT id) override;
    BOOL OnChange(UINT id) override;
    BOOL OnKillFocus(UINT id) override;
    void OnDestroy() override;

    // OK only with a file name; the output size = base size x magnification / 100.
    void UpdateState();
    void OnBrowse();
    // The magnification into 50..500 (a text that reads as no number counts as below the range).
    void ClampMagnification();
    // A file name without one of the current tab's extensions gets its first one; TRUE when the
    // name changed.
    BOOL ApplyFormatExtension();
    // The magnification as the combo shows it (0 when it reads as no number).
    int GetMagnification() const;
    int GetCurrentTab() const { return m_tab.GetCurSel(); }

    CKorvexView* m_pView = nullptr;
    int m_nBaseWidth = 0, m_nBaseHeight = 0;
    int m_bSpinMoved = 0;
    CBitmapEncodingPage m_pageBmp;
    CJpegOptionsPage m_pageJpeg;
    CImageTabCtrl m_tab;
};
