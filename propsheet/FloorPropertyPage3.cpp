/*
 * Lays out the control page and moves its values between members and controls. The two edit fields
 * and three unit labels go through data exchange, while the three combos bypass it: each stores
 * its selected index in its member as soon as the selection changes. The constructor leaves the
 * lists empty and OnInitDialog fills them, so the owner's values must be in the members before the
 * page is first shown.
 */
#include "propsheet/FloorPropertyPage3.h"

#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"

KX_IMPLEMENT_DYNCREATE(CFloorPropertyPage3, CObject)

CFloorPropertyPage3::CFloorPropertyPage3() : CPropertyPage(IDD, "控制") {
    AddControl(0, ControlKind::Static, "描画时间间隔", {10, 12, 80, 22});
    AddControl(IDC_DRAW_INTERVAL, ControlKind::Edit, "", {84, 10, 144, 22});
    AddControl(IDC_TIME_UNIT, ControlKind::Static, "UNIT21", {148, 12, 178, 22});
    AddControl(0, ControlKind::Static, "自动连接距离", {10, 30, 80, 40});
    AddControl(IDC_AUTO_CONNECT, ControlKind::Edit, "", {84, 28, 144, 40});
    AddControl(IDC_LENGTH_UNIT, ControlKind::Static, "UNIT22", {148, 30, 178, 40});
    AddControl(0, ControlKind::Static, "进度比例:", {10, 50, 80, 60});
    AddControl(IDC_STEP_RATIO, ControlKind::Combo, "", {84, 48, 144, 100}, StyleDropList);
    AddControl(1457, ControlKind::Static, "倍", {148, 50, 178, 60});
    AddControl(0, ControlKind::Static, "进度尺寸:", {10, 68, 80, 78});
    AddControl(IDC_STEP_SIZE, ControlKind::Combo, "", {84, 66, 144, 118}, StyleDropList);
    AddControl(IDC_STEP_UNIT, ControlKind::Static, "UNIT", {148, 68, 178, 78});
    AddControl(0, ControlKind::Static, "进度角度:", {10, 86, 80, 96});
    AddControl(IDC_STEP_ANGLE, ControlKind::Combo, "", {84, 84, 144, 136}, StyleDropList);
    // What is kept is the row index, not the text: row 1 of the step size list means "100", "10"
    // or "1" depending on m_nLengthUnit.
    OnChangeId(IDC_STEP_SIZE, [this] { m_nStepSize = GetCurSel(IDC_STEP_SIZE); });
    OnChangeId(IDC_STEP_ANGLE, [this] { m_nStepAngle = GetCurSel(IDC_STEP_ANGLE); });
    OnChangeId(IDC_STEP_RATIO, [this] { m_nStepRatio = GetCurSel(IDC_STEP_RATIO); });
}

void CFloorPropertyPage3::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_TIME_UNIT, m_strTimeUnit);
    DDX_Text(pDX, IDC_LENGTH_UNIT, m_strLengthUnit);
    DDX_Text(pDX, IDC_STEP_UNIT, m_strStepUnit);
    DDX_Text(pDX, IDC_DRAW_INTERVAL, m_fDrawInterval);
    DDX_Text(pDX, IDC_AUTO_CONNECT, m_fAutoConnectDistance);
}

BOOL CFloorPropertyPage3::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    EnableControl(IDC_TIME_UNIT, m_bTimeUnitEnable != 0);
    EnableControl(IDC_LENGTH_UNIT, m_bLengthUnitEnable != 0);
    EnableControl(IDC_STEP_UNIT, m_bStepUnitEnable != 0);
    // Units 0 to 4 pick strings 114 to 118; any other value leaves the name the owner set. This
    // has to come before UpdateData(FALSE), which copies the member into the label.
    if (m_nLengthUnit >= 0 && m_nLengthUnit <= 4) m_strLengthUnit = LoadUiString(UINT(114 + m_nLengthUnit));
    UpdateData(FALSE);
    static const char* const kSizeMm[] = {"1000", "100", "10"};
    static const char* const kSizeCm[] = {"100", "10", "1"};
    static const char* const kTenths[] = {"10", "1", "0.1"};
    static const char* const kRatios[] = {"1.0", "0.5", "0.1"};
    const char* const* sizes = m_nLengthUnit == 0 ? kSizeMm : m_nLengthUnit == 1 ? kSizeCm : kTenths;
    // Emptying the lists first keeps a second initialisation from doubling the rows.
    for (UINT id : {IDC_STEP_SIZE, IDC_STEP_ANGLE, IDC_STEP_RATIO}) ResetContent(id);
    for (int i = 0; i < 3; ++i) {
        AddItem(IDC_STEP_SIZE, sizes[i]);
        AddItem(IDC_STEP_ANGLE, kTenths[i]);
        AddItem(IDC_STEP_RATIO, kRatios[i]);
    }
    // The selections follow the filling because an index needs its row to exist.
    SetCurSel(IDC_STEP_SIZE, m_nStepSize);
    SetCurSel(IDC_STEP_ANGLE, m_nStepAngle);
    SetCurSel(IDC_STEP_RATIO, m_nStepRatio);
    return TRUE;
}
