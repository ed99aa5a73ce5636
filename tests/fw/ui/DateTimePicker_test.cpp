// Date-time pickers of the dialog models: they hold a whole valid date-time, refuse text that is
// none, and tell the dialog of a pick.
#include <gtest/gtest.h>

#include "fw/DateTime.h"
#include "fw/ui/DateTimePicker.h"
#include "fw/ui/Dialog.h"

namespace {

constexpr UINT IDC_DATE = 1001;
constexpr UINT IDC_TIME = 1002;
constexpr UINT IDC_TEXT = 1003;

class PickerDialog : public CDialog {
public:
    PickerDialog() : CDialog(500) {
        AddControl(IDC_DATE, ControlKind::Edit, "1998-01-01 00:00:00", {}, StyleDatePicker);
        AddControl(IDC_TIME, ControlKind::Edit, "1998-01-01 00:00:00", {}, StyleTimePicker);
        AddControl(IDC_TEXT, ControlKind::Edit);
        OnChangeId(IDC_TIME, [this] { ++changes; });
    }
    int changes = 0;
};

TEST(DateTimePicker, HoldsAWholeDateTimeAndRefusesTextThatIsNone) {
    PickerDialog d;
    EXPECT_STREQ(d.GetControl(IDC_DATE)->ClassName(), "SysDateTimePick32");
    EXPECT_STREQ(d.GetControl(IDC_TEXT)->ClassName(), "Edit");
    EXPECT_EQ(GetDateTimePicker(d, IDC_DATE), COleDateTime(1998, 1, 1, 0, 0, 0));

    SetDateTimePicker(d, IDC_TIME, COleDateTime(2004, 2, 29, 23, 5, 9));
    EXPECT_EQ(d.GetDlgItemText(IDC_TIME), "2004-02-29 23:05:09");
    EXPECT_EQ(GetDateTimePicker(d, IDC_TIME), COleDateTime(2004, 2, 29, 23, 5, 9));
    // An invalid date-time leaves the picker as it is; a plain edit is no picker.
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    SetDateTimePicker(d, IDC_TIME, invalid);
    EXPECT_EQ(d.GetDlgItemText(IDC_TIME), "2004-02-29 23:05:09");
    SetDateTimePicker(d, IDC_TEXT, COleDateTime(2004, 2, 29, 0, 0, 0));
    EXPECT_EQ(d.GetDlgItemText(IDC_TEXT), "");
    EXPECT_EQ(GetDateTimePicker(d, IDC_TEXT).GetStatus(), COleDateTime::invalid);

    for (const char* bad : {"", "10:11", "2003-02-29 00:00:00", "1998-01-01 24:00:00", "1998-01-01 00:00:00x"})
        EXPECT_FALSE(d.UserSetText(IDC_TIME, bad)) << bad;
    EXPECT_EQ(d.changes, 0);
    EXPECT_TRUE(UserPickDateTime(d, IDC_TIME, COleDateTime(1999, 12, 31, 8, 0, 1)));
    EXPECT_EQ(d.changes, 1);
    EXPECT_EQ(GetDateTimePicker(d, IDC_TIME), COleDateTime(1999, 12, 31, 8, 0, 1));
    EXPECT_TRUE(d.UserSetText(IDC_TEXT, "anything"));
}

}  // namespace
