#pragma once
// CViewpointTimeDialog: the viewpoint time dialog (dialog 228 "视点时间设定"). It edits a copy of
// a view's saved viewpoints, six to a page, numbered from 1 = the oldest: their start and end
// times (absolute mode) or their move and keep times in seconds (difference mode), with buttons
// to show, delete and insert viewpoints and to add the view's camera. OK checks the order of the
// times and hands the copy to the view.
#include <memory>
#include <vector>

#include "fw/DateTime.h"
#include "fw/ui/Dialog.h"

class CKorvexView;
class CViewPoint;

class CViewpointTimeDialog : public CDialog {
public:
    enum : UINT {
        IDD = 228,
        IDC_PREVIOUS_PAGE = 100,
        IDC_NEXT_PAGE = 101,
        IDC_PAGE = 1523,
        IDC_ADD = 1529,
        IDC_START_TITLE = 1530,
        IDC_END_TITLE = 1531,
        IDC_SWITCH_MODE = 1867,
        IDC_REPEAT = 1868,
    };
    static constexpr int kRows = 6;
    // The controls of row r (0 to 5).
    static const UINT kNumberIds[kRows];
    static const UINT kStartIds[kRows];
    static const UINT kEndIds[kRows];
    static const UINT kShowIds[kRows];
    static const UINT kDeleteIds[kRows];
    static const UINT kInsertIds[kRows];
    // The title strings of the two modes' columns.
    enum : UINT { IDS_KEEP_TIME = 714, IDS_MOVE_TIME = 715, IDS_END_TIME = 716, IDS_START_TIME = 717 };

    explicit CViewpointTimeDialog(CKorvexView* view, CDialog* parent = nullptr);
    ~CViewpointTimeDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The dialog's copy, oldest first.
    int GetRecordCount() const { return int(m_records.size()); }
    CViewPoint* GetRecord(int index) const { return m_records[size_t(index)].get(); }
    int GetMode() const { return m_nMode; }
    int GetPage() const { return m_nPage; }
    int GetPageCount() const;
    const COleDateTime& GetBaseTime() const { return m_baseTime; }

private:
    // Shows the records of the current page, the page indicator, the titles and the mode's
    // controls.
    void ShowPage();
    // Takes the page's texts into the records; FALSE (after the message) when a text is wrong.
    BOOL AcceptPage();
    // The record's move and keep times in whole seconds (difference mode).
    long MoveSeconds(int index) const;
    long KeepSeconds(int index) const;
    // A text of the dialog as a date-time: a text without "/" is a time of day on the base date.
    BOOL ParseTime(const CString& text, COleDateTime& out) const;
    std::unique_ptr<CViewPoint> NewRecordFromView() const;
    void OnChangePage(int delta);
    void OnSwitchMode();
    void OnAdd();
    void OnInsert(int row);
    void OnDelete(int row);
    void OnShow(int row);

    CKorvexView* m_pView;
    COleDateTime m_baseTime;
    std::vector<std::unique_ptr<CViewPoint>> m_records;
    int m_nMode = 0;
    int m_bRepeat = 0;
    int m_nPage = 1;
};
