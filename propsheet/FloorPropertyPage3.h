#pragma once
// CFloorPropertyPage3: the control page of the environment settings (dialog 363, "控制"): the
// drawing time interval, the automatic connection distance and the three increments of editing
// with the mouse (step size in the display length unit, step angle, step ratio), chosen by index.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CFloorPropertyPage3 : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CFloorPropertyPage3)
public:
    enum : UINT {
        IDD = 363,
        IDC_STEP_RATIO = 1857,
        IDC_STEP_SIZE = 1858,
        IDC_STEP_ANGLE = 1859,
        IDC_DRAW_INTERVAL = 1860,
        IDC_AUTO_CONNECT = 1861,
        IDC_TIME_UNIT = 1888,
        IDC_LENGTH_UNIT = 1889,
        IDC_STEP_UNIT = 1890,
    };

    CFloorPropertyPage3();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    CString m_strLengthUnit = "UNIT22", m_strTimeUnit = "UNIT21", m_strStepUnit = "UNIT";
    float m_fAutoConnectDistance = 0.0f;
    float m_fDrawInterval = 0.0f;
    BOOL m_bTimeUnitEnable = FALSE, m_bLengthUnitEnable = FALSE, m_bStepUnitEnable = FALSE;
    int m_nStepSize = 0, m_nStepAngle = 0;
    int m_nLengthUnit = 0;
    int m_nStepRatio = 0;
};
