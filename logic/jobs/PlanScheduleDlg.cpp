/*
 * Shows the release plans of one target device in rows of pickers and writes the edited date-times
 * back to the entries shown. The constructor places the controls of each row from the row's index.
 * The paging, the target box and the shared handlers come from the base class, which this class
 * supplies with the copying of an entry, the state texts and the picker handling.
 */
#include "logic/jobs/PlanScheduleDlg.h"

#include "fw/DateTime.h"
#include "fw/ui/DateTimePicker.h"
#include "wms/InTrackScheduleInfo.h"

// The ids don't run in step: row 0 has 1906 and 1907, while rows 1 to 4 take 1908 to 1911 for the
// date and 1912 to 1915 for the time. A row's control must therefore be looked up here, not
// computed from a base id.
const UINT CPlanScheduleDlg::kDateIds[kRowCount] = {1906, 1908, 1909, 1910, 1911};
const UINT CPlanScheduleDlg::kTimeIds[kRowCount] = {1907, 1912, 1913, 1914, 1915};

CPlanScheduleDlg::CPlanScheduleDlg(CDialog* parent) : CScheduleMapDlg(IDD, parent) {
    SetWindowText("区域计划");
    MoveWindow({0, 0, 375, 253});
    AddControl(0, ControlKind::GroupBox, "计划信息", {7, 7, 368, 226});
    AddTargetBox("计划对象设备", {14, 22, 70, 32}, {72, 20, 200, 80}, {14, 40, 362, 200});
    const CString empty = DateTimePickerText(EmptyRowDateTime());
    for (int r = 0; r < kRowCount; ++r) {
        // The fields reach 2 units above and below the label to centre it: with y at 60 the label
        // spans 60 to 70 and the fields 58 to 72.
        const int y = RowTop(r);
        AddControl(kLabelIds[r], ControlKind::Static, "未定义", {20, y, 58, y + 10});
        AddControl(kDateIds[r], ControlKind::Edit, empty.c_str(), {60, y - 2, 140, y + 12}, StyleDatePicker);
        AddControl(kTimeIds[r], ControlKind::Edit, empty.c_str(), {143, y - 2, 190, y + 12}, StyleTimePicker);
        AddControl(kFileIds[r], ControlKind::Edit, "", {193, y - 2, 280, y + 12}, StyleReadOnly);
        AddControl(kStateIds[r], ControlKind::Edit, "", {283, y - 2, 320, y + 12}, StyleReadOnly);
        AddControl(kDeleteIds[r], ControlKind::Button, "删除", {323, y - 2, 356, y + 12});
    }
    AddPager(190, 205);
    AddOkCancel(258, 232);
    BindSharedHandlers();
}

CString CPlanScheduleDlg::StateName(int state) {
    switch (state) {
    case CInTrackScheduleInfo::kWaiting: return "未実行";
    case CInTrackScheduleInfo::kArrived: return "実行中";
    case CInTrackScheduleInfo::kFinished: return "終了";
    case CInTrackScheduleInfo::kError: return "エラー";
    // An unknown state shows as an empty text.
    default: return "";
    }
}

COleDateTime CPlanScheduleDlg::EmptyRowDateTime() { return COleDateTime(1998, 1, 1, 0, 0, 0); }

// Four fields are carried over and the rest keep what the constructor gave them, so a further
// field that must survive editing has to be added here. Nothing here keeps the new object; it
// passes to the caller.
CInTrackScheduleInfo* CPlanScheduleDlg::CopyEntry(const CInTrackScheduleInfo& entry) const {
    auto* copy = new CInTrackScheduleInfo;
    copy->m_nState = entry.m_nState;
    copy->m_strFileName = entry.m_strFileName;
    copy->m_strFolder = entry.m_strFolder;
    copy->m_dtRelease = entry.m_dtRelease;
    return copy;
}

void CPlanScheduleDlg::ShowRowTimes(int row, const CInTrackScheduleInfo* entry) {
    const COleDateTime shown = entry ? entry->m_dtRelease : EmptyRowDateTime();
    // Both pickers get the full date-time, though one stands for the day and the other for the
    // clock time.
    SetDateTimePicker(*this, kDateIds[row], shown);
    SetDateTimePicker(*this, kTimeIds[row], shown);
    EnableControl(kDateIds[row], entry != nullptr);
    EnableControl(kTimeIds[row], entry != nullptr);
}

void CPlanScheduleDlg::SaveShownTimes() {
    for (int r = 0; r < GetShownRowCount(); ++r) {
        CInTrackScheduleInfo* entry = ShownEntry(r);
        // A row without an entry shows only the placeholder date, which must not be stored.
        if (!entry) continue;
        const COleDateTime date = GetDateTimePicker(*this, kDateIds[r]);
        const COleDateTime time = GetDateTimePicker(*this, kTimeIds[r]);
        // If either picker gives no valid value, the entry keeps its earlier release time.
        if (date.GetStatus() != COleDateTime::valid || time.GetStatus() != COleDateTime::valid) continue;
        // The day comes from one picker and the clock time from the other: 5 March in the first
        // and 14:30:00 in the second give 5 March 14:30:00, whatever day the time picker carries.
        entry->m_dtRelease = COleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), time.GetHour(),
                                          time.GetMinute(), time.GetSecond());
    }
}
