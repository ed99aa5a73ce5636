#pragma once
// CGeneralDialogPage2: the dimension tab of every element property sheet (dialog 156, "尺寸"):
// sixteen rows of label, number and unit label. Only the rows the builder filled are enabled.
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CGeneralDialogPage2 : public CPropertyPage {
public:
    enum : UINT { IDD = 156 };
    static constexpr int kRows = 16;
    // Control ids of row n (1..16).
    static const UINT kLabelIds[kRows + 1];
    static const UINT kEditIds[kRows + 1];
    static const UINT kUnitIds[kRows + 1];

    CGeneralDialogPage2();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    CString m_strDimLabel[kRows + 1];
    float m_fDimension[kRows + 1] = {};
    CString m_strDimUnit[kRows + 1];
    int m_bDimShown[kRows + 1] = {};
    int m_bDimUnitShown[kRows + 1] = {};
};
