#pragma once
// A date-time picker of a dialog model: an edit control with the date or the time style. It always
// holds a valid date-time, kept as its text in the form "YYYY-MM-DD HH:MM:SS"; a date picker shows
// the date of it, a time picker the time of day. Text the user gives that is no such date-time is
// refused. Hosts show a date or a time edit.
#include "fw/DateTime.h"
#include "fw/String.h"
#include "fw/Types.h"

class CDialog;
struct DialogControl;

constexpr DWORD StyleDatePicker = 0x2000;  // edit that picks a date
constexpr DWORD StyleTimePicker = 0x4000;  // edit that picks a time of day

bool IsDateTimePicker(const DialogControl& control);
// The picker's text of a date-time (whole seconds), and back; false when the text is none.
CString DateTimePickerText(const COleDateTime& value);
bool ParseDateTimePickerText(const CString& text, COleDateTime& value);

// Shows the date-time in the picker; an invalid date-time leaves the picker as it is.
void SetDateTimePicker(CDialog& dialog, UINT id, const COleDateTime& value);
// The picker's date-time (invalid when the control is no picker).
COleDateTime GetDateTimePicker(const CDialog& dialog, UINT id);
// What a person does: picks the date-time in the picker (then the dialog's change handler).
BOOL UserPickDateTime(CDialog& dialog, UINT id, const COleDateTime& value);
