/*
 * Builds a parameter page in code and keeps its values in the page's own members. The constructor
 * lays out the controls and then attaches the handlers. An edit is read into its member when it
 * loses focus, while a radio click sets its member and refreshes the page from the members.
 * DoDataExchange ties the same members to the same controls in both directions, so a new value
 * needs a control, a handler and an exchange line.
 */
#include "custom/qwz/QWZCraneDlg.h"

#include <cstdlib>

#include "fw/ui/DataExchange.h"

KX_IMPLEMENT_DYNCREATE(CQWZCraneDlg, CObject)

namespace {

// One numeric input; rect is the edit box itself, in the order left, top, right, bottom.
struct EditRow {
    UINT id;
    const char* label;
    const char* unit;
    UiRect rect;
};

}  // namespace

CQWZCraneDlg::CQWZCraneDlg() : CPropertyPage(IDD, "参数设定") {
    SetWindowText("参数设定");
    AddControl(0, ControlKind::GroupBox, "速度/加速度", {7, 7, 281, 62});
    AddControl(0, ControlKind::GroupBox, "时间", {7, 68, 281, 150});
    AddControl(0, ControlKind::GroupBox, "其他", {7, 156, 281, 225});
    const EditRow edits[] = {
        {IDC_TRAVEL_SPEED, "行走速度：", "m/分", {63, 23, 103, 35}},
        {IDC_TRAVEL_ACCEL, "加行走速度：", "m/s^2", {63, 44, 103, 56}},
        {IDC_LIFT_SPEED, "升降速度：", "m/分", {203, 23, 243, 35}},
        {IDC_LIFT_ACCEL, "加升降速度：", "m/s^2", {203, 43, 243, 55}},
        {IDC_TAKE_OUT_TIME1, "取出第一册", "秒", {21, 95, 61, 107}},
        {IDC_DISCHARGE_TIME1, "排出第一册", "秒", {21, 128, 61, 140}},
        {IDC_DISCHARGE_TIME2_UPPER, "排出第二册", "秒", {98, 95, 138, 107}},
        {IDC_DISCHARGE_TIME2_LOWER, "排出第二册", "秒", {98, 128, 138, 140}},
        {IDC_SEND_TIME, "发送文件夹", "秒", {172, 95, 212, 107}},
        {IDC_ROTATION_TIME, "选装部分的旋转时间", "秒", {172, 128, 212, 140}},
        {IDC_PICKER_COUNT, "Picker 处理数", "册", {13, 184, 53, 196}},
    };
    // Caption and unit are placed from the edit's rectangle, so moving a row means changing one
    // rect. For the travel speed, {63, 23, 103, 35} gives the caption {63, 12, 133, 21} and the
    // unit {106, 25, 133, 35}.
    for (const EditRow& e : edits) {
        AddControl(0, ControlKind::Static, e.label, {e.rect.left, e.rect.top - 11, e.rect.right + 30, e.rect.top - 2});
        AddControl(e.id, ControlKind::Edit, "", e.rect);
        AddControl(0, ControlKind::Static, e.unit, {e.rect.right + 3, e.rect.top + 2, e.rect.right + 30, e.rect.bottom});
    }
    AddControl(0, ControlKind::Static, "入库口", {80, 172, 120, 180});
    // StyleGroup starts a new radio group, and the buttons added after it belong to it until the
    // next StyleGroup. The order of creation therefore sets the stored index: left is 0, right is
    // 1.
    AddControl(IDC_INPUT_LEFT, ControlKind::Radio, "左", {80, 184, 110, 194}, StyleGroup);
    AddControl(IDC_INPUT_RIGHT, ControlKind::Radio, "右", {112, 184, 142, 194});
    AddControl(0, ControlKind::Static, "出库口", {150, 172, 190, 180});
    AddControl(IDC_OUTPUT_LEFT, ControlKind::Radio, "左", {150, 184, 180, 194}, StyleGroup);
    AddControl(IDC_OUTPUT_RIGHT, ControlKind::Radio, "右", {182, 184, 212, 194});
    AddControl(0, ControlKind::Static, "30mm档案", {13, 202, 60, 210});
    AddControl(IDC_FILE30_PERMITTED, ControlKind::Radio, "许可", {62, 202, 100, 212}, StyleGroup);
    AddControl(IDC_FILE30_NOT_PERMITTED, ControlKind::Radio, "未许可", {102, 202, 150, 212});
    AddControl(0, ControlKind::GroupBox, "左侧货架的显示方法", {7, 230, 95, 282});
    AddControl(IDC_LEFT_RACK_ALL, ControlKind::Radio, "全部显示", {12, 242, 90, 252}, StyleGroup);
    AddControl(IDC_LEFT_RACK_FRAME, ControlKind::Radio, "只显示框架", {12, 255, 90, 265});
    AddControl(IDC_LEFT_RACK_NONE, ControlKind::Radio, "全部不显示 ", {12, 268, 90, 278});
    AddControl(0, ControlKind::GroupBox, "右侧货架的显示方法", {99, 230, 187, 282});
    AddControl(IDC_RIGHT_RACK_ALL, ControlKind::Radio, "全部显示", {104, 242, 182, 252}, StyleGroup);
    AddControl(IDC_RIGHT_RACK_FRAME, ControlKind::Radio, "只显示框架", {104, 255, 182, 265});
    // The third choice reads as the first one: the resource's own text.
    AddControl(IDC_RIGHT_RACK_NONE, ControlKind::Radio, "全部显示", {104, 268, 182, 278});
    AddControl(0, ControlKind::GroupBox, "概观", {191, 230, 281, 282});
    AddControl(IDC_OVERVIEW_ALL, ControlKind::Radio, "全部显示", {196, 242, 278, 252}, StyleGroup);
    AddControl(IDC_OVERVIEW_FRONT_PANEL, ControlKind::Radio, "只显示前侧控制盘", {196, 255, 278, 265});
    AddControl(IDC_OVERVIEW_NONE, ControlKind::Radio, "全部不显示", {196, 268, 278, 278});

    OnKillFocusId(IDC_TRAVEL_SPEED, [this] { TakeFloat(IDC_TRAVEL_SPEED, m_fTravelSpeed); });
    OnKillFocusId(IDC_TRAVEL_ACCEL, [this] { TakeFloat(IDC_TRAVEL_ACCEL, m_fTravelAccel); });
    OnKillFocusId(IDC_LIFT_SPEED, [this] { TakeFloat(IDC_LIFT_SPEED, m_fLiftSpeed); });
    OnKillFocusId(IDC_LIFT_ACCEL, [this] { TakeFloat(IDC_LIFT_ACCEL, m_fLiftAccel); });
    OnKillFocusId(IDC_TAKE_OUT_TIME1, [this] { TakeFloat(IDC_TAKE_OUT_TIME1, m_fTakeOutTime1); });
    OnKillFocusId(IDC_DISCHARGE_TIME1, [this] { TakeFloat(IDC_DISCHARGE_TIME1, m_fDischargeTime1); });
    OnKillFocusId(IDC_DISCHARGE_TIME2_UPPER, [this] { TakeFloat(IDC_DISCHARGE_TIME2_UPPER, m_fDischargeTime2Upper); });
    OnKillFocusId(IDC_DISCHARGE_TIME2_LOWER, [this] { TakeFloat(IDC_DISCHARGE_TIME2_LOWER, m_fDischargeTime2Lower); });
    OnKillFocusId(IDC_SEND_TIME, [this] { TakeFloat(IDC_SEND_TIME, m_fSendTime); });
    OnKillFocusId(IDC_ROTATION_TIME, [this] { TakeFloat(IDC_ROTATION_TIME, m_fRotationTime); });
    // atoi gives 0 for text that does not begin with a number. The range of 1 to 30 is not applied
    // here but in DoDataExchange.
    OnKillFocusId(IDC_PICKER_COUNT,
                  [this] { m_nPickerCount = std::atoi(GetDlgItemText(IDC_PICKER_COUNT).c_str()); });

    // Each port button sets both ports: choosing input right or output left gives the same pair,
    // and so do input left and output right.
    OnCommandId(IDC_INPUT_RIGHT, [this] { SetPorts(1); });
    OnCommandId(IDC_OUTPUT_LEFT, [this] { SetPorts(1); });
    OnCommandId(IDC_INPUT_LEFT, [this] { SetPorts(0); });
    OnCommandId(IDC_OUTPUT_RIGHT, [this] { SetPorts(0); });
    const UINT leftRack[] = {IDC_LEFT_RACK_ALL, IDC_LEFT_RACK_FRAME, IDC_LEFT_RACK_NONE};
    const UINT rightRack[] = {IDC_RIGHT_RACK_ALL, IDC_RIGHT_RACK_FRAME, IDC_RIGHT_RACK_NONE};
    const UINT overview[] = {IDC_OVERVIEW_ALL, IDC_OVERVIEW_FRONT_PANEL, IDC_OVERVIEW_NONE};
    // k is captured by value because the handlers run after the loop has ended. It is both the
    // position in the id array and the stored choice, so each array must keep the order of its
    // radio group.
    for (int k = 0; k < 3; ++k) {
        OnCommandId(leftRack[k], [this, k] { SetChoice(m_nLeftRackDisplay, k); });
        OnCommandId(rightRack[k], [this, k] { SetChoice(m_nRightRackDisplay, k); });
        OnCommandId(overview[k], [this, k] { SetChoice(m_nOverviewDisplay, k); });
    }
    OnCommandId(IDC_FILE30_PERMITTED, [this] { SetChoice(m_nFile30, 0); });
    OnCommandId(IDC_FILE30_NOT_PERMITTED, [this] { SetChoice(m_nFile30, 1); });
}

// atof reads the leading number and drops the rest: "12.5x" gives 12.5, and text without a number
// gives 0.
void CQWZCraneDlg::TakeFloat(UINT id, float& member) {
    member = float(std::atof(GetDlgItemText(id).c_str()));
}

// SetPorts(1) stores input 1 and output 0, SetPorts(0) the reverse. The refresh is needed because
// the click changes only its own group, and the other port's buttons must follow.
void CQWZCraneDlg::SetPorts(int inputSide) {
    m_nInputSide = inputSide;
    m_nOutputSide = inputSide ? 0 : 1;
    UpdateData(FALSE);
}

// The member is passed by reference so that one method serves all the display choices and the file
// permission. UpdateData(FALSE) then rewrites the controls from the members.
void CQWZCraneDlg::SetChoice(int& member, int value) {
    member = value;
    UpdateData(FALSE);
}

void CQWZCraneDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TRAVEL_SPEED, m_fTravelSpeed);
    DDX_Text(pDX, IDC_TRAVEL_ACCEL, m_fTravelAccel);
    DDX_Text(pDX, IDC_LIFT_SPEED, m_fLiftSpeed);
    DDX_Text(pDX, IDC_LIFT_ACCEL, m_fLiftAccel);
    DDX_Text(pDX, IDC_TAKE_OUT_TIME1, m_fTakeOutTime1);
    DDX_Text(pDX, IDC_DISCHARGE_TIME1, m_fDischargeTime1);
    DDX_Text(pDX, IDC_DISCHARGE_TIME2_UPPER, m_fDischargeTime2Upper);
    DDX_Text(pDX, IDC_DISCHARGE_TIME2_LOWER, m_fDischargeTime2Lower);
    DDX_Text(pDX, IDC_SEND_TIME, m_fSendTime);
    DDX_Text(pDX, IDC_ROTATION_TIME, m_fRotationTime);
    DDX_Text(pDX, IDC_PICKER_COUNT, m_nPickerCount);
    // Stays directly after the exchange of the picker count, so that a value out of range is
    // reported against that edit.
    DDV_MinMaxInt(pDX, m_nPickerCount, 1, 30);
    // DDX_Radio is given the first button of a group and exchanges the index of the checked one.
    // Passing another button's id would break the link between index and choice.
    DDX_Radio(pDX, IDC_INPUT_LEFT, m_nInputSide);
    DDX_Radio(pDX, IDC_OUTPUT_LEFT, m_nOutputSide);
    DDX_Radio(pDX, IDC_LEFT_RACK_ALL, m_nLeftRackDisplay);
    DDX_Radio(pDX, IDC_RIGHT_RACK_ALL, m_nRightRackDisplay);
    DDX_Radio(pDX, IDC_OVERVIEW_ALL, m_nOverviewDisplay);
    DDX_Radio(pDX, IDC_FILE30_PERMITTED, m_nFile30);
}
