/*
 * Builds four labelled rows of ten edit fields and exchanges their numbers with the dialog's float
 * arrays. kRows gives each row its label and first control id, and field k has that id plus k.
 */
#include "view/StereoPresetDialog.h"

#include "fw/ui/DataExchange.h"

namespace {
struct Row {
    const char* label;
    UINT firstId;
};
constexpr Row kRows[] = {
    {"与实际眼间的间隔 ", CStereoPresetDialog::IDC_EYE_SEPARATION},
    {"与画面的距离", CStereoPresetDialog::IDC_SCREEN_DISTANCE},
    {"模型中的眼间的间隔", CStereoPresetDialog::IDC_MODEL_EYE_SEPARATION},
    {"画角", CStereoPresetDialog::IDC_ANGLE_OF_VIEW},
};
}  // namespace

CStereoPresetDialog::CStereoPresetDialog(CDialog* parent) : CDialog(IDD, parent) {
    SetWindowText("Stereo View Preset");
    for (const Row& row : kRows) {
        AddControl(0, ControlKind::Static, row.label);
        for (int k = 0; k < kPresets; ++k) AddControl(row.firstId + UINT(k), ControlKind::Edit);
    }
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "取消");
}

void CStereoPresetDialog::DoDataExchange(CDataExchange* pDX) {
    // The arrays must stand in the order of kRows, because r picks both the ids and the array: r =
    // 1, k = 2 joins field 1538 to m_fScreenDistance[2].
    float* rows[] = {m_fEyeSeparation, m_fScreenDistance, m_fModelEyeSeparation, m_fAngleOfView};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < kPresets; ++k) DDX_Text(pDX, kRows[r].firstId + UINT(k), rows[r][k]);
}
