#include "fw/ui/DateTimePicker.h"

#include <cstdio>

#include "fw/ui/Dialog.h"

bool IsDateTimePicker(const DialogControl& control) {
    return control.kind == ControlKind::Edit && (control.Has(StyleDatePicker) || control.Has(StyleTimePicker));
}

CString DateTimePickerText(const COleDateTime& value) {
    return FormatString("%04d-%02d-%02d %02d:%02d:%02d", value.GetYear(), value.GetMonth(), value.GetDay(),
                        value.GetHour(), value.GetMinute(), value.GetSecond());
}

bool ParseDateTimePickerText(const CString& text, COleDateTime& value) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &end) != 6)
        return false;
    COleDateTime parsed;
    if (parsed.SetDateTime(year, month, day, hour, minute, second) != 0) return false;
    value = parsed;
    return true;
}

void SetDateTimePicker(CDialog& dialog, UINT id, const COleDateTime& value) {
    const DialogControl* c = dialog.GetControl(id);
    if (!c || !IsDateTimePicker(*c) || value.GetStatus() != COleDateTime::valid) return;
    dialog.SetDlgItemText(id, DateTimePickerText(value).c_str());
}

COleDateTime GetDateTimePicker(const CDialog& dialog, UINT id) {
    COleDateTime value;
    const DialogControl* c = dialog.GetControl(id);
    if (!c || !IsDateTimePicker(*c) || !ParseDateTimePickerText(c->text, value)) value.SetStatus(COleDateTime::invalid);
    return value;
}

BOOL UserPickDateTime(CDialog& dialog, UINT id, const COleDateTime& value) {
    if (value.GetStatus() != COleDateTime::valid) return FALSE;
    return dialog.UserSetText(id, DateTimePickerText(value).c_str());
}
