/*
 * Offers three drop-down lists whose selected indexes are the result. The constructor stores the
 * starting indexes and links each box to its member; the lists are filled when the dialog opens.
 * Members follow each change at once, so a caller must ignore them after Cancel.
 */
#include "core/doc/UnitSystemDlg.h"

#include "fw/ui/StringTable.h"

CUnitSystemDlg::CUnitSystemDlg(CDialog* parent, int lengthUnit, int speedUnit, int timeUnit)
    : CDialog(IDD, parent), m_nLengthUnit(lengthUnit), m_nSpeedUnit(speedUnit), m_nTimeUnit(timeUnit) {
    SetWindowText("设定单位系列");
    AddControl(IDC_LENGTH_UNIT, ControlKind::Combo, "", {}, StyleDropList);
    AddControl(IDC_TIME_UNIT, ControlKind::Combo, "", {}, StyleDropList);
    AddControl(IDC_SPEED_UNIT, ControlKind::Combo, "", {}, StyleDropList);
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
    OnChangeId(IDC_LENGTH_UNIT, [this] { m_nLengthUnit = GetCurSel(IDC_LENGTH_UNIT); });
    OnChangeId(IDC_TIME_UNIT, [this] { m_nTimeUnit = GetCurSel(IDC_TIME_UNIT); });
    OnChangeId(IDC_SPEED_UNIT, [this] { m_nSpeedUnit = GetCurSel(IDC_SPEED_UNIT); });
}

BOOL CUnitSystemDlg::OnInitDialog() {
    // The order fixes the meaning of the stored index: 0 is mm, 2 is m, 4 is feet. Reordering
    // would change the meaning of existing indexes.
    for (const char* unit : {"mm", "cm", "m", "inch", "feet"}) AddItem(IDC_LENGTH_UNIT, unit);
    for (UINT id : {UINT(IDS_SECOND), UINT(IDS_MINUTE), UINT(IDS_HOUR)}) AddItem(IDC_TIME_UNIT, LoadUiString(id));
    AddItem(IDC_SPEED_UNIT, LoadUiString(IDS_METRE_PER_MINUTE));
    // Selected after filling, because an index needs its item to exist.
    SetCurSel(IDC_LENGTH_UNIT, m_nLengthUnit);
    SetCurSel(IDC_TIME_UNIT, m_nTimeUnit);
    SetCurSel(IDC_SPEED_UNIT, m_nSpeedUnit);
    return TRUE;
}
