#pragma once
// CCameraStepDialog: the camera step dialog (dialog 169 "摄像设置"): how far the held pan, turn
// and zoom motions and the smooth camera move go in one frame.
#include "fw/ui/Dialog.h"

class CCameraStepDialog : public CDialog {
public:
    enum : UINT {
        IDD = 169,
        IDC_STEP_X = 1185,
        IDC_STEP_Z = 1186,
        IDC_STEP_ANGLE = 1187,
        IDC_ZOOM_FACTOR = 1188,
    };

    explicit CCameraStepDialog(CDialog* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    float m_fStepX = 0.0f;
    float m_fStepZ = 0.0f;
    float m_fStepAngle = 0.0f;
    float m_fZoomFactor = 0.0f;
};
