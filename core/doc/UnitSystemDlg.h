#pragma once
// CUnitSystemDlg: the document's display units. Each box keeps its selected index in the dialog
// as soon as it changes; the caller takes the three indexes when the dialog ends with OK.
#include "fw/ui/Dialog.h"

class CUnitSystemDlg : public CDialog {
public:
    enum : UINT {
        IDD = 192,
        IDC_LENGTH_UNIT = 1295,
        IDC_TIME_UNIT = 1296,
        IDC_SPEED_UNIT = 1297,
        IDS_SECOND = 380,
        IDS_MINUTE = 386,
        IDS_HOUR = 387,
        IDS_METRE_PER_MINUTE = 713,
    };

    CUnitSystemDlg(CDialog* parent, int lengthUnit, int speedUnit, int timeUnit);
    BOOL OnInitDialog() override;

    int m_nLengthUnit;
    int m_nSpeedUnit;
    int m_nTimeUnit;
};
