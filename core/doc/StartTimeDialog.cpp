/*
 * Edits a start date-time as two text fields. The day is kept in three numbers, filled when the
 * dialog opens and updated by each valid date entry, while the time is parsed when OK is pressed.
 * OK therefore takes the day from the numbers, not from the date field's text.
 */
#include "core/doc/StartTimeDialog.h"

#include <cstdio>

namespace {

// "HH:mm:ss" (blanks around allowed); false for any other text or a time outside the day.
bool ParseTimeOfDay(const CString& text, int& hour, int& minute, int& second) {
    int consumed = 0;
    // %n stores how many characters were read and is not counted in the result, so three means all
    // numbers were found. "9:5:7" passes too.
    if (std::sscanf(text.c_str(), " %2d:%2d:%2d %n", &hour, &minute, &second, &consumed) != 3) return false;
    // Text after the time is refused: "12:30:00x" stops at offset 8, on the x.
    if (text.c_str()[consumed] != '\0') return false;
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

} // namespace

CStartTimeDialog::CStartTimeDialog(CDialog* parent) : CDialog(IDD, parent) {
    SetWindowText("设定初始时间");
    AddControl(0, ControlKind::Static, "模拟开始预定日期");
    AddControl(IDC_START_DATE, ControlKind::Edit);
    AddControl(0, ControlKind::Static, "模拟开始预定时间");
    AddControl(IDC_START_TIME, ControlKind::Edit);
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
    OnChangeId(IDC_START_DATE, [this] { OnDatePicked(); });
}

BOOL CStartTimeDialog::OnInitDialog() {
    m_nYear = m_dtStart.GetYear();
    m_nMonth = m_dtStart.GetMonth();
    m_nDay = m_dtStart.GetDay();
    SetDlgItemText(IDC_START_DATE, m_dtStart.Format("%Y/%m/%d"));
    SetDlgItemText(IDC_START_TIME, m_dtStart.Format("%H:%M:%S"));
    return TRUE;
}

void CStartTimeDialog::OnDatePicked() {
    COleDateTime picked;
    // A half-typed or invalid date leaves the last valid day in place.
    if (!picked.ParseDateTime(GetDlgItemText(IDC_START_DATE)) || picked.GetStatus() != COleDateTime::valid) return;
    m_nYear = picked.GetYear();
    m_nMonth = picked.GetMonth();
    m_nDay = picked.GetDay();
}

void CStartTimeDialog::OnOK() {
    int hour = 0, minute = 0, second = 0;
    COleDateTime chosen;
    // A bad time replaces the day as well: the whole date-time becomes the current one.
    if (!ParseTimeOfDay(GetDlgItemText(IDC_START_TIME), hour, minute, second) ||
        chosen.SetDateTime(m_nYear, m_nMonth, m_nDay, hour, minute, second) != 0)
        chosen = COleDateTime::GetCurrentTime();
    m_dtStart = chosen;
    EndDialog(IDOK);
}
