#pragma once
// CKWTLocationMasterDlg: the location-kind page ("按位置类型", dialog 351) a stock's property sheet
// may carry: the area kind its racks belong to (one of four) and five usage flags. A stock reads
// kind and flags from it when it applies its properties; the elements whose sheets may hold it
// delete it when their sheet goes.
#include "fw/Object.h"
#include "fw/ui/ComboBox.h"
#include "fw/ui/PropertyPage.h"

class CKWTLocationMasterDlg : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CKWTLocationMasterDlg)
public:
    enum : UINT {
        IDD = 351,
        IDC_PICKING = 117,
        IDC_REPLENISH = 118,
        IDC_SORTING = 119,
        IDC_TEMP_STORE = 120,
        IDC_RECEIVING = 121,
        IDC_KIND = 1569,
    };
    // Bits of the flags word.
    enum : int { kPicking = 1, kReplenish = 2, kSorting = 4, kTempStore = 8, kReceiving = 16 };
    static constexpr int kKindCount = 4;
    // The area kinds in the combo box, index = code.
    static const char* const kKindTexts[kKindCount];

    CKWTLocationMasterDlg();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id) override;

    // The combo box's selection (-1 with none) into kind; the flags word.
    int GetLocationKind(int& kind) const;

    // The kind selected when the page opens (and until then).
    int GetKind() const { return m_nKind; }
    void SetKind(int kind);
    // The flags word of the five check boxes.
    int GetFlags() const;
    void SetFlags(int flags);

    CComboBox m_comboKind;
    int m_bPicking = 1;
    int m_bReplenish = 0;
    int m_bSorting = 0;
    int m_bTempStore = 0;
    int m_bReceiving = 1;
    int m_nKind = 0;

private:
    void FillKinds();
};
