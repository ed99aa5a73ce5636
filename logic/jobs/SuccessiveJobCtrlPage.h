#pragma once
// CSuccessiveJobCtrlPage: the successive-job and headcount page (dialog 319 "连续作业控制/人数控制")
// of a job manager's sheet. It only edits values: the order in which successive requests are
// taken, the requests needed before work starts, a cut-off time, the maximum number of successive
// jobs, the worker maxima per number of request combinations, and the release of workers. The job
// manager fills it through the setters and the direct fields before the sheet shows and reads it
// back through the getters and the same fields when the sheet is applied.
#include "fw/Object.h"
#include "fw/ui/PropertyPage.h"

class CSuccessiveJobCtrlPage : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CSuccessiveJobCtrlPage)
public:
    enum : UINT {
        IDD = 319,
        IDC_TAKE_IN_ORDER = 1004,
        IDC_TAKE_MOST_FIRST = 1005,
        IDC_TAKE_BY_GROUP = 1006,
        IDC_SORT_ASCENDING = 1007,
        IDC_SORT_DESCENDING = 1008,
        IDC_TOUR_ONE_WAY = 1009,
        IDC_TOUR_TURN = 1010,
        IDC_RELEASE_NORMAL = 1011,
        IDC_COUNT_NORMAL = 1013,
        IDC_COUNT_COMBINATION = 1014,
        IDC_MAX_WORKERS = 1054,
        IDC_START_REQUEST_COUNT = 1390,
        IDC_ROW1_MAX_WORKERS = 1393,
        IDC_ROW2_COMBINATIONS = 1394,
        IDC_ROW2_MAX_WORKERS = 1395,
        IDC_ROW3_COMBINATIONS = 1398,
        IDC_ROW3_MAX_WORKERS = 1399,
        IDC_USE_START_REQUEST_COUNT = 1888,
        IDC_PREFER_LAST_COMBINATION = 1889,
        IDC_COMBINATION_PER_WORKER = 1890,
        IDC_RELEASE = 2024,
        IDC_NO_RELEASE = 2025,
        IDC_RELEASE_DELAY = 2026,
        IDC_ROW1_COMBINATIONS = 2027,
        IDC_RELEASE_DELAY_SECONDS = 2028,
        IDC_CUTOFF_SECONDS = 2031,
        IDC_MAX_SUCCESSIVE = 2032,
        IDC_USE_CUTOFF = 2033,
        IDC_USE_MAX_SUCCESSIVE = 2034,
        IDC_FIRST_GROUP_NEXT = 2035,
        IDC_FIRST_GROUP_RESET = 2036,
        IDC_ROW1_ENABLED = 117,
        IDC_ROW2_ENABLED = 118,
        IDC_ROW3_ENABLED = 119,
    };
    static constexpr int kRowCount = 3;

    CSuccessiveJobCtrlPage();

    void DoDataExchange(CDataExchange* pDX) override;
    // The controls follow the stored choices (see the handlers).
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id) override;
    // Leaving the page checks the worker table: a row whose combination count is not a positive
    // number above the row before it is named in a message and cleared with every row after it.
    BOOL OnKillActive() override;

    void SetSuccessiveOptions(int takeOrder, int sortOrder, int tourMode, int countOption, int maxSuccessive,
                              int preferLast, int perWorker, int maxSuccessiveCount);
    void SetReleaseDelay(int enabled, float seconds);
    void SetReleaseMode(int mode);
    // A row is in use when its combination count is 1 or more.
    void SetWorkerLimits(int maxWorkers, const int combinations[kRowCount], const int maxima[kRowCount]);
    void GetReleaseSettings(int& mode, int& enabled, float& seconds) const;
    void GetWorkerLimits(int& maxWorkers, int combinations[kRowCount], int maxima[kRowCount]) const;

    int m_nTakeOrder = 0;
    int m_nSortOrder = 0;
    int m_nTourMode = 0;
    int m_nCountOption = 0;
    int m_bStartRequestCount = 0;
    int m_bPreferLastCombination = 0;
    int m_bCombinationPerWorker = 0;
    UINT m_nMaxWorkers = 0;
    int m_bReleaseDelay = 0;
    int m_nRowCombinations[kRowCount] = {};
    int m_nRowMaxWorkers[kRowCount] = {};
    int m_nReleaseMode = 0;
    float m_fReleaseDelaySeconds = 0.0f;
    int m_bRowEnabled[kRowCount] = {};
    int m_bCutoffTime = 0;
    int m_nMaxSuccessive = 0;
    float m_fCutoffSeconds = 60.0f;
    int m_nStartRequestCount = 1;
    int m_bMaxSuccessive = 0;
    int m_nFirstGroupMode = 0;

private:
    // The rows through the row table: combinations of rows 1-3, their maxima, their enabled flags.
    int& RowCombinations(int row) { return *m_rowTable[row]; }
    int& RowMaxWorkers(int row) { return *m_rowTable[kRowCount + row]; }
    int& RowEnabled(int row) { return *m_rowTable[2 * kRowCount + row]; }
    void ClearRow(int row);
    void EnableRowEdits(int row, bool enable);
    void EnableSortRadios();
    void EnableStartControls();
    void OnRowCheck(int row);
    // Reads the typed values into the members before a redraw; flag keeps its value.
    void ReadTypedValuesKeeping(int& flag);
    void CheckWorkerTable();

    int* const m_rowTable[3 * kRowCount] = {&m_nRowCombinations[0], &m_nRowCombinations[1], &m_nRowCombinations[2],
                                            &m_nRowMaxWorkers[0],   &m_nRowMaxWorkers[1],   &m_nRowMaxWorkers[2],
                                            &m_bRowEnabled[0],      &m_bRowEnabled[1],      &m_bRowEnabled[2]};
};
