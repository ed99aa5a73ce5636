#pragma once
// CTimeStepDialog: changes the longest sub-step of the simulation (seconds). The value can only
// be edited after the user has ticked that the warning was read; OK keeps it within 0.01 to 10.0
// (0 means the default 0.1).
#include "fw/ui/Dialog.h"

class CTimeStepDialog : public CDialog {
public:
    enum : UINT {
        IDD = 289,
        IDC_UNDERSTOOD = 117,
        IDC_MAX_STEP = 1390,
        IDC_DEFAULT_STEP = 1151,
    };
    static constexpr double kDefaultStep = 0.1;
    static constexpr double kMinStep = 0.01;
    static constexpr double kMaxStep = 10.0;

    explicit CTimeStepDialog(CDialog* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The value OK keeps for an entered one.
    static double ClampStep(double value);

    double m_dMaxStep = kDefaultStep;

private:
    void EnableEditing(bool enable);
    bool m_bEditing = false;
};
