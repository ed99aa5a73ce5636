#pragma once
// CPlanScheduleDlg: the plans of an order release scheduler. For the target device chosen in the
// box it shows five entries a page, each with its release date and time in two pickers, its order
// file and its state; the planner changes the date-times, pages and deletes entries. The dialog
// edits its own copy of the plans.
#include "fw/DateTime.h"
#include "wms/InTrackScheduleInfo.h"
#include "wms/ScheduleMapDlg.h"

class CPlanScheduleDlg : public CScheduleMapDlg {
public:
    enum : UINT { IDD = 307 };
    static const UINT kDateIds[kRowCount];
    static const UINT kTimeIds[kRowCount];

    explicit CPlanScheduleDlg(CDialog* parent = nullptr);

    // Each shown entry's date-time becomes its row's date picker's date at its time picker's time.
    void SaveShownTimes() override;
    static CString StateName(int state);
    // What the pickers of an empty row show: 1998-01-01 00:00:00.
    static COleDateTime EmptyRowDateTime();

protected:
    CInTrackScheduleInfo* CopyEntry(const CInTrackScheduleInfo& entry) const override;
    CString StateText(int state) const override { return StateName(state); }
    void ShowRowTimes(int row, const CInTrackScheduleInfo* entry) override;
};

// Deletes every entry and every array of a plan copy and empties it.
inline void ClearPlanScheduleMap(CMapStringToOb& map) { ClearArrivalScheduleMap(map); }
