#pragma once
// CGeneralDialogSatF: the slide-rack page (dialog 279 "滑移式货架") that the satellite-fork
// stacker crane adds to its property sheet. The crane creates it, fills the members (lengths and
// the speed in the document's display units, with their unit names), finds it by its runtime
// class when the sheet is applied and deletes it with RemovePageOfClass when the sheet goes.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CGeneralDialogSatF : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CGeneralDialogSatF)
public:
    enum : UINT {
        IDD = 279,
        IDC_USE_SLIDE_RACK = 1786,
        IDC_FIRST_LEVEL_LENGTH = 1793,
        IDC_TOP_LEVEL_LENGTH = 1794,
        IDC_INCLINE = 1795,
        IDC_LEVEL_COUNT = 1796,
        IDC_FIRST_LEVEL_MAX_COUNT = 1797,
        IDC_SLIDE_SPEED = 1798,
        IDC_LENGTH_UNIT1 = 1799,
        IDC_LENGTH_UNIT2 = 1800,
        IDC_SPEED_UNIT = 1804,
    };

    CGeneralDialogSatF();

    void DoDataExchange(CDataExchange* pDX) override;

    int m_bUseSlideRack = 0;
    float m_fFirstLevelLength = 0.0f;
    CString m_strLengthUnit1;
    float m_fTopLevelLength = 0.0f;
    CString m_strLengthUnit2;
    float m_fIncline = 0.0f;
    int m_nLevelCount = 0;
    int m_nFirstLevelMaxCount = 0;
    float m_fSlideSpeed = 0.0f;
    CString m_strSpeedUnit;
};
