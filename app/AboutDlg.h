#pragma once
// CAboutDlg: the About box (dialog 100): the program's name, version and copyright, and OK.
#include "fw/ui/Dialog.h"

class CAboutDlg : public CDialog {
public:
    enum : UINT { IDD = 100, IDC_PRODUCT_TEXT = 1001, IDC_COPYRIGHT_TEXT = 1002 };
    CAboutDlg();
};
