#pragma once
// CGeneralDialogPage5: the data-log page of the element property sheet (dialog 163, "数据记录"):
// one check box for a log variable of the device under the heading "记录下一个日志变量". The sheet
// embeds it and the builder fills it with SetLogVariable; the page is not one of the sheet's tabs,
// so Apply copies back the value the device passed in.
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CGeneralDialogPage5 : public CPropertyPage {
public:
    enum : UINT { IDD = 163, IDC_LOG_VARIABLE = 1134, IDC_LOG_LABEL = 1135 };

    CGeneralDialogPage5();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    int m_bLogShown = 0;
    int m_bLogVariable = 0;
    CString m_strLogLabel = "log varible 1";
};
