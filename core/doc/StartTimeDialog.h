#pragma once
// CStartTimeDialog: the date and time of day at which a run starts. The date field shows the
// day as "yyyy/mm/dd" and keeps every valid day the user enters; the time field shows "HH:mm:ss".
// OK joins the kept day with the time of day; when they make no valid date-time, the wall clock's
// current date-time is taken.
#include "fw/DateTime.h"
#include "fw/ui/Dialog.h"

class CStartTimeDialog : public CDialog {
public:
    enum : UINT {
        IDD = 306,
        IDC_START_DATE = 1904,
        IDC_START_TIME = 1906,
    };

    explicit CStartTimeDialog(CDialog* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The given start date-time; after OK the chosen one.
    COleDateTime m_dtStart;

private:
    void OnDatePicked();
    int m_nYear = 0, m_nMonth = 0, m_nDay = 0;  // the kept day
};
