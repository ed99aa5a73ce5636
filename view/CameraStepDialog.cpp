/*
 * Edits four camera step values, which the caller sets before opening the dialog and reads from
 * the public members afterwards; DoDataExchange moves them to and from the fields and checks their
 * ranges.
 */
#include "view/CameraStepDialog.h"

#include "fw/ui/DataExchange.h"

CCameraStepDialog::CCameraStepDialog(CDialog* parent) : CDialog(IDD, parent) {
    SetWindowText("摄像设置");
    AddControl(0, ControlKind::Static, "X轴方向整体移动率");
    AddControl(IDC_STEP_X, ControlKind::Edit);
    AddControl(0, ControlKind::Static, "Y轴方向整体移动率");
    AddControl(IDC_STEP_Z, ControlKind::Edit);
    AddControl(0, ControlKind::Static, "旋转率");
    AddControl(IDC_STEP_ANGLE, ControlKind::Edit);
    AddControl(0, ControlKind::Static, "伸缩率");
    AddControl(IDC_ZOOM_FACTOR, ControlKind::Edit);
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "取消");
}

void CCameraStepDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_STEP_X, m_fStepX);
    DDV_MinMaxFloat(pDX, m_fStepX, 0.0f, 100.0f);
    DDX_Text(pDX, IDC_STEP_Z, m_fStepZ);
    DDV_MinMaxFloat(pDX, m_fStepZ, 0.0f, 100.0f);
    DDX_Text(pDX, IDC_STEP_ANGLE, m_fStepAngle);
    DDV_MinMaxFloat(pDX, m_fStepAngle, 0.0f, 100.0f);
    DDX_Text(pDX, IDC_ZOOM_FACTOR, m_fZoomFactor);
    // The factor stays strictly between 0 and 1. The member's initial 0 lies outside this range,
    // so a usable value has to be set first.
    DDV_MinMaxFloat(pDX, m_fZoomFactor, 0.1f, 0.99f);
}
