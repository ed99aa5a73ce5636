#pragma once
// CPasteSettingsDlg: how pasted elements (or a merged device library) treat names already in use:
// 0 rename when a name repeats, 1 do not paste it, 2 paste after renaming. The radio group edits
// the document's setting directly; only OK writes it.
#include "fw/String.h"
#include "fw/ui/Dialog.h"

class CPasteSettingsDlg : public CDialog {
public:
    enum : UINT {
        IDD = 318,
        IDC_RENAME_ON_CLASH = 1004,
        IDC_SKIP_ON_CLASH = 1005,
        IDC_PASTE_RENAMED = 1007,
        IDC_GROUP = 1887,
    };

    explicit CPasteSettingsDlg(CDialog* parent = nullptr);
    void Setup(int* setting, const char* title, const char* caption);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int* m_pSetting = nullptr;
    int m_nUnbound = 0;  // stands in when no setting was given
    CString m_strTitle;
    CString m_strCaption;
};
