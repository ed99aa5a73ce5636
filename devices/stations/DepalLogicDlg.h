#pragma once
// CDepalLogicDlg: the depalletizing stations' "高级控制" sheet page (dialog 341): whether the
// unloading count is taken from the pallet, which pallet attributes the unloaded goods inherit,
// and how the last unloaded item is marked. The page only holds the values: the device fills it
// before the sheet is shown and reads it back when the sheet is applied.
#include "fw/Object.h"
#include "fw/ui/PropertyPage.h"

class CDepalLogicDlg : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CDepalLogicDlg)
public:
    enum : UINT {
        IDD = 341,
        IDC_INHERIT_BARCODE = 117,
        IDC_INHERIT_DESTINATION = 118,
        IDC_INHERIT_SORT_CODE = 119,
        IDC_COUNT_FROM_PALLET = 120,
        IDC_MARK_NONE = 1004,
        IDC_MARK_ALWAYS = 1005,
        IDC_MARK_PALLET_END = 1006,
    };

    CDepalLogicDlg();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // Bit 1 barcode, 2 destination, 4 sort code; a clear bit leaves its check as it is.
    void SetInheritFlags(int bits);
    // 0, 1 or 2; any other mode is 0.
    void SetLastMarkMode(int mode);
    // Only 1 sets the check.
    void SetCountFromPallet(int flag);
    int GetCountFromPallet() const { return m_bCountFromPallet ? 1 : 0; }
    int GetInheritFlags() const;
    // The mode of the radio buttons; before the page was ever shown, the mode it was given.
    int GetLastMarkMode() const;
    bool WasShown() const { return m_bShown; }

    int m_bInheritDestination = 0;
    int m_bInheritSortCode = 0;
    int m_bInheritBarcode = 0;
    int m_bCountFromPallet = 0;
    int m_nLastMarkMode = 0;

private:
    bool m_bShown = false;
};
