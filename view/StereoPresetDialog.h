#pragma once
// CStereoPresetDialog: the modal stereo view preset dialog (dialog 230 "Stereo View Preset"):
// ten presets of the real eye separation, the distance to the screen, the eye separation in the
// model and the angle of view, preset k in the k-th field of each row.
#include "fw/ui/Dialog.h"

class CStereoPresetDialog : public CDialog {
public:
    enum : UINT {
        IDD = 230,
        IDC_EYE_SEPARATION = 1525,      // 1525 to 1534
        IDC_SCREEN_DISTANCE = 1536,     // 1536 to 1545
        IDC_MODEL_EYE_SEPARATION = 1546,  // 1546 to 1555
        IDC_ANGLE_OF_VIEW = 1556,       // 1556 to 1565
    };
    static constexpr int kPresets = 10;

    explicit CStereoPresetDialog(CDialog* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    float m_fEyeSeparation[kPresets] = {};
    float m_fScreenDistance[kPresets] = {};
    float m_fModelEyeSeparation[kPresets] = {};
    float m_fAngleOfView[kPresets] = {};
};
