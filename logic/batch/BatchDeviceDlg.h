#pragma once
// CBatchDeviceDlg: the schedule page of the batch device's sheet. It edits a copy of the device's
// schedule entries five rows a page (check box, entry number, planned start and end) with the
// two schedule parameters "StartStopFlag" and "StartStopCounter". The device fills the page
// (SetData) before the sheet opens and takes the copy back when it applies (WriteBack). A ticked
// row past the last entry adds entries up to it; a running entry takes only a new planned end and
// a finished one keeps everything.
#include "fw/List.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"
#include "propsheet/ListPager.h"

class CBatchDeviceDlg : public CPropertyPage {
public:
    enum : UINT {
        IDD = 256,
        IDC_ROW_CHECK = 1582,    // 1582 to 1586: the rows' check boxes
        IDC_ROW_NUMBER = 1587,   // 1587 to 1591: entry numbers (read-only)
        IDC_ROW_START = 1592,    // 1592 to 1596: planned starts
        IDC_ROW_END = 1597,      // 1597 to 1601: planned ends
        IDC_START_STOP_FLAG = 1602,
        IDC_START_STOP_COUNTER = 1603,
        IDC_PREVIOUS = 1604,
        IDC_NEXT = 1605,
    };
    static constexpr int kRowCount = 5;

    CBatchDeviceDlg();
    ~CBatchDeviceDlg() override;

    // Remembers the device's schedule list, flag and counter and copies them into the page.
    void SetData(CObList* schedule, int* startStopFlag, int* startStopCounter);
    // The device takes the flag, the counter and a copy of the page's entries.
    void WriteBack();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Leaving the page keeps what the rows show in their entries.
    BOOL OnKillActive() override;

    // The entries of the current page into the row members and the row edits' states.
    void ShowRows();
    // The controls into the members and the rows into their entries, as far as each entry's state
    // allows; FALSE when a value did not read (its message shown).
    BOOL StoreRows();
    void OnRowCheck(int row);
    void OnNextPage();
    void OnPreviousPage();

    CObList& GetScheduleCopy() { return m_Schedule; }
    CListPager& GetPager() { return m_pager; }

    int m_nStartStopFlag = 0;     // index of list 1602: 0 "FALSE", 1 "TRUE"
    int m_nStartStopCounter = 0;
    int m_bRowCheck[kRowCount] = {};
    int m_nRowNumber[kRowCount] = {};
    CString m_strRowStart[kRowCount];
    CString m_strRowEnd[kRowCount];

private:
    void TurnPage(bool forward);
    void EnableRowEdits(int row, bool enable);

    CObList m_Schedule{10};  // owned copies of CBatchDeviceSchedInfo
    CObList* m_pDeviceSchedule = nullptr;
    int* m_pStartStopFlag = nullptr;
    int* m_pStartStopCounter = nullptr;
    CListPager m_pager;
};
