/*
 * Edits how successive jobs are taken, how many workers may join and when they are released.
 * Values are set into the members before the page shows, OnInitDialog shows them and greys what
 * does not apply, and OnCommand keeps members and greying in step with each click. Handlers that
 * redraw the page first read what was typed, because redrawing writes the members over the
 * controls. The three-row worker table is checked as a whole when the page is left, and the
 * getters then give the members back.
 */
#include "logic/jobs/SuccessiveJobCtrlPage.h"

#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"
#include "propsheet/PageTemplate.h"

KX_IMPLEMENT_DYNCREATE(CSuccessiveJobCtrlPage, CObject)

namespace {

using P = CSuccessiveJobCtrlPage;
// The order of the radio rows matters: StyleGroup marks the first button of a group, and a member
// holds the position counted from there. "按组分类后取走" is third in its group and so has the value 2,
// which the code below tests for.
const PageControl kControls[] = {
    {0, ControlKind::GroupBox, "连续作业控制1", {7, 7, 200, 120}, 0},
    {P::IDC_TAKE_IN_ORDER, ControlKind::Radio, "按要求生成顺序取得", {14, 18, 190, 27}, StyleGroup},
    {P::IDC_TAKE_MOST_FIRST, ControlKind::Radio, "按要求多的组合顺序取得", {14, 29, 190, 38}, 0},
    {P::IDC_TAKE_BY_GROUP, ControlKind::Radio, "按组分类后取走", {14, 40, 190, 49}, 0},
    {0, ControlKind::GroupBox, "排序顺序", {20, 51, 105, 75}, 0},
    {P::IDC_SORT_ASCENDING, ControlKind::Radio, "升序", {26, 62, 60, 71}, StyleGroup},
    {P::IDC_SORT_DESCENDING, ControlKind::Radio, "降序", {64, 62, 100, 71}, 0},
    {0, ControlKind::GroupBox, "巡回指定", {110, 51, 195, 75}, 0},
    {P::IDC_TOUR_ONE_WAY, ControlKind::Radio, "单向", {116, 62, 150, 71}, StyleGroup},
    {P::IDC_TOUR_TURN, ControlKind::Radio, "转向", {154, 62, 190, 71}, 0},
    {0, ControlKind::GroupBox, "分类后的首位小组名", {20, 78, 195, 102}, 0},
    {P::IDC_FIRST_GROUP_NEXT, ControlKind::Radio, "次", {26, 89, 60, 98}, StyleGroup},
    {P::IDC_FIRST_GROUP_RESET, ControlKind::Radio, "重置", {64, 89, 100, 98}, 0},
    {0, ControlKind::GroupBox, "连续作业数选项", {205, 7, 330, 32}, 0},
    {P::IDC_COUNT_NORMAL, ControlKind::Radio, "通常", {211, 18, 260, 27}, StyleGroup},
    {P::IDC_COUNT_COMBINATION, ControlKind::Radio, "组合", {264, 18, 320, 27}, 0},
    {0, ControlKind::GroupBox, "连续作业控制2", {205, 36, 330, 70}, 0},
    {P::IDC_PREFER_LAST_COMBINATION, ControlKind::Check, "优先最后连接的要求组合", {211, 47, 325, 56}, 0},
    {P::IDC_COMBINATION_PER_WORKER, ControlKind::Check, "按作业员改变组合", {211, 58, 325, 67}, 0},
    {P::IDC_USE_MAX_SUCCESSIVE, ControlKind::Check, "设置最大连续作业数", {7, 126, 140, 135}, 0},
    {P::IDC_MAX_SUCCESSIVE, ControlKind::Edit, "", {145, 124, 190, 136}, 0},
    {P::IDC_USE_START_REQUEST_COUNT, ControlKind::Check, "作业开始要求数的设置", {7, 140, 140, 149}, 0},
    {P::IDC_START_REQUEST_COUNT, ControlKind::Edit, "", {145, 138, 190, 150}, 0},
    {P::IDC_USE_CUTOFF, ControlKind::Check, "终止时间设置", {7, 154, 140, 163}, 0},
    {P::IDC_CUTOFF_SECONDS, ControlKind::Edit, "", {145, 152, 190, 164}, 0},
    {0, ControlKind::Static, "秒", {194, 154, 210, 162}, 0},
    {0, ControlKind::Static, "最多作业员", {205, 76, 270, 84}, 0},
    {P::IDC_MAX_WORKERS, ControlKind::Edit, "", {275, 74, 320, 86}, 0},
    {0, ControlKind::Static, "作业要求组合数", {230, 90, 280, 98}, 0},
    {0, ControlKind::Static, "作业员最多数", {284, 90, 330, 98}, 0},
    {P::IDC_ROW1_ENABLED, ControlKind::Check, "作业员最多数控制1", {160, 102, 228, 111}, 0},
    {P::IDC_ROW1_COMBINATIONS, ControlKind::Edit, "", {230, 100, 280, 112}, 0},
    {P::IDC_ROW1_MAX_WORKERS, ControlKind::Edit, "", {284, 100, 330, 112}, 0},
    {P::IDC_ROW2_ENABLED, ControlKind::Check, "作业员最多数控制2", {160, 116, 228, 125}, 0},
    {P::IDC_ROW2_COMBINATIONS, ControlKind::Edit, "", {230, 114, 280, 126}, 0},
    {P::IDC_ROW2_MAX_WORKERS, ControlKind::Edit, "", {284, 114, 330, 126}, 0},
    {P::IDC_ROW3_ENABLED, ControlKind::Check, "作业员最多数控制3", {160, 130, 228, 139}, 0},
    {P::IDC_ROW3_COMBINATIONS, ControlKind::Edit, "", {230, 128, 280, 140}, 0},
    {P::IDC_ROW3_MAX_WORKERS, ControlKind::Edit, "", {284, 128, 330, 140}, 0},
    {P::IDC_RELEASE_DELAY, ControlKind::Check, "作业员开放延迟时间", {7, 170, 140, 179}, 0},
    {P::IDC_RELEASE_DELAY_SECONDS, ControlKind::Edit, "", {145, 168, 190, 180}, 0},
    {0, ControlKind::Static, "秒", {194, 170, 210, 178}, 0},
    {0, ControlKind::GroupBox, "作业员开放控制", {205, 146, 330, 172}, 0},
    {P::IDC_RELEASE_NORMAL, ControlKind::Radio, "通常", {211, 157, 245, 166}, StyleGroup},
    {P::IDC_RELEASE, ControlKind::Radio, "开放", {249, 157, 283, 166}, 0},
    {P::IDC_NO_RELEASE, ControlKind::Radio, "不开放", {287, 157, 325, 166}, 0},
};

constexpr UINT kStrRowOrder = 577;
constexpr UINT kStrRowPositive = 578;
constexpr UINT kStrRowWithoutPrevious = 579;
// The number and order of the %d marks must fit the calls in CheckWorkerTable: the first text gets
// the row and the one before it, the second the row alone, and the third the row before and then
// the row.
const StringTableEntry kPageStrings[] = {
    {kStrRowOrder, nullptr, "请设置为：作业员最大数控制 %d 的作要求组合数 > 作业员最大数控制 %d 的作要求组合数"},
    {kStrRowPositive, nullptr, "把作业员最大数控制 %d 的作要求组合数设定为正整数。"},
    {kStrRowWithoutPrevious, nullptr, "没有设定作业员最大数控制 %d 就设定了作业员最大数控制 %d 。"},
};
const StringTableRegistrar kRegisterPageStrings(kPageStrings, sizeof(kPageStrings) / sizeof(kPageStrings[0]));

// The edits (combinations, maximum) and the check of each row of the worker table.
const UINT kRowEdits[P::kRowCount][2] = {{P::IDC_ROW1_COMBINATIONS, P::IDC_ROW1_MAX_WORKERS},
                                         {P::IDC_ROW2_COMBINATIONS, P::IDC_ROW2_MAX_WORKERS},
                                         {P::IDC_ROW3_COMBINATIONS, P::IDC_ROW3_MAX_WORKERS}};
const UINT kRowChecks[P::kRowCount] = {P::IDC_ROW1_ENABLED, P::IDC_ROW2_ENABLED, P::IDC_ROW3_ENABLED};
// Shown only while requests are taken sorted into groups.
const UINT kSortRadios[] = {P::IDC_SORT_ASCENDING, P::IDC_SORT_DESCENDING, P::IDC_TOUR_ONE_WAY,
                            P::IDC_TOUR_TURN,      P::IDC_FIRST_GROUP_NEXT, P::IDC_FIRST_GROUP_RESET};

}  // namespace

CSuccessiveJobCtrlPage::CSuccessiveJobCtrlPage() : CPropertyPage(IDD, "连续作业控制/人数控制") {
    AddPageControls(*this, kControls);
}

// Serves reading and showing alike, so a control missing here would neither show its member nor be
// read into it. Greyed controls are exchanged like the others. For a radio group only the first
// button is named, and the member gets the position within the group.
void CSuccessiveJobCtrlPage::DoDataExchange(CDataExchange* pDX) {
    DDX_Radio(pDX, IDC_TAKE_IN_ORDER, m_nTakeOrder);
    DDX_Radio(pDX, IDC_SORT_ASCENDING, m_nSortOrder);
    DDX_Radio(pDX, IDC_TOUR_ONE_WAY, m_nTourMode);
    DDX_Radio(pDX, IDC_COUNT_NORMAL, m_nCountOption);
    DDX_Check(pDX, IDC_USE_START_REQUEST_COUNT, m_bStartRequestCount);
    DDX_Check(pDX, IDC_PREFER_LAST_COMBINATION, m_bPreferLastCombination);
    DDX_Check(pDX, IDC_COMBINATION_PER_WORKER, m_bCombinationPerWorker);
    DDX_Text(pDX, IDC_MAX_WORKERS, m_nMaxWorkers);
    DDX_Check(pDX, IDC_RELEASE_DELAY, m_bReleaseDelay);
    DDX_Text(pDX, IDC_ROW1_COMBINATIONS, m_nRowCombinations[0]);
    DDX_Text(pDX, IDC_ROW1_MAX_WORKERS, m_nRowMaxWorkers[0]);
    DDX_Text(pDX, IDC_ROW2_COMBINATIONS, m_nRowCombinations[1]);
    DDX_Text(pDX, IDC_ROW2_MAX_WORKERS, m_nRowMaxWorkers[1]);
    DDX_Text(pDX, IDC_ROW3_MAX_WORKERS, m_nRowMaxWorkers[2]);
    DDX_Radio(pDX, IDC_RELEASE_NORMAL, m_nReleaseMode);
    DDX_Text(pDX, IDC_RELEASE_DELAY_SECONDS, m_fReleaseDelaySeconds);
    DDX_Check(pDX, IDC_ROW1_ENABLED, m_bRowEnabled[0]);
    DDX_Check(pDX, IDC_ROW2_ENABLED, m_bRowEnabled[1]);
    DDX_Check(pDX, IDC_ROW3_ENABLED, m_bRowEnabled[2]);
    DDX_Text(pDX, IDC_ROW3_COMBINATIONS, m_nRowCombinations[2]);
    DDX_Check(pDX, IDC_USE_CUTOFF, m_bCutoffTime);
    DDX_Text(pDX, IDC_MAX_SUCCESSIVE, m_nMaxSuccessive);
    DDX_Text(pDX, IDC_CUTOFF_SECONDS, m_fCutoffSeconds);
    DDX_Text(pDX, IDC_START_REQUEST_COUNT, m_nStartRequestCount);
    DDX_Check(pDX, IDC_USE_MAX_SUCCESSIVE, m_bMaxSuccessive);
    DDX_Radio(pDX, IDC_FIRST_GROUP_NEXT, m_nFirstGroupMode);
}

// Changes members only, so it belongs before the page shows; a visible page would not follow until
// the next UpdateData(FALSE). Of the two similar arguments, maxSuccessive is the switch and
// maxSuccessiveCount the number.
void CSuccessiveJobCtrlPage::SetSuccessiveOptions(int takeOrder, int sortOrder, int tourMode, int countOption,
                                                  int maxSuccessive, int preferLast, int perWorker,
                                                  int maxSuccessiveCount) {
    m_nTakeOrder = takeOrder;
    m_nSortOrder = sortOrder;
    m_nTourMode = tourMode;
    m_nCountOption = countOption;
    m_bMaxSuccessive = maxSuccessive;
    m_bPreferLastCombination = preferLast;
    m_bCombinationPerWorker = perWorker;
    m_nMaxSuccessive = maxSuccessiveCount;
}

void CSuccessiveJobCtrlPage::SetReleaseDelay(int enabled, float seconds) {
    m_bReleaseDelay = enabled;
    m_fReleaseDelaySeconds = seconds;
}

void CSuccessiveJobCtrlPage::SetReleaseMode(int mode) { m_nReleaseMode = mode; }

void CSuccessiveJobCtrlPage::SetWorkerLimits(int maxWorkers, const int combinations[kRowCount],
                                             const int maxima[kRowCount]) {
    m_nMaxWorkers = UINT(maxWorkers);
    for (int i = 0; i < kRowCount; ++i) {
        // The row checks are not passed in but derived from the combinations: 2, 0, 5 switches
        // rows 1 and 3 on and leaves row 2 off.
        m_bRowEnabled[i] = combinations[i] >= 1 ? 1 : 0;
        m_nRowCombinations[i] = combinations[i];
        m_nRowMaxWorkers[i] = maxima[i];
    }
}

void CSuccessiveJobCtrlPage::GetReleaseSettings(int& mode, int& enabled, float& seconds) const {
    mode = m_nReleaseMode;
    enabled = m_bReleaseDelay;
    seconds = m_fReleaseDelaySeconds;
}

// The row checks are not handed back. A row switched off on the page can be told by its zeros,
// since ClearRow empties its numbers along with its check.
void CSuccessiveJobCtrlPage::GetWorkerLimits(int& maxWorkers, int combinations[kRowCount],
                                             int maxima[kRowCount]) const {
    maxWorkers = int(m_nMaxWorkers);
    for (int i = 0; i < kRowCount; ++i) {
        combinations[i] = m_nRowCombinations[i];
        maxima[i] = m_nRowMaxWorkers[i];
    }
}

// Works on the members alone; the callers run UpdateData(FALSE) at the end to bring the zeros to
// the screen.
void CSuccessiveJobCtrlPage::ClearRow(int row) {
    RowCombinations(row) = 0;
    RowMaxWorkers(row) = 0;
    RowEnabled(row) = 0;
}

void CSuccessiveJobCtrlPage::EnableRowEdits(int row, bool enable) {
    EnableControl(kRowEdits[row][0], enable);
    EnableControl(kRowEdits[row][1], enable);
}

void CSuccessiveJobCtrlPage::EnableSortRadios() {
    // The sorting, tour and first-group choices apply only to taking by group, which is value 2.
    // m_nTakeOrder must be up to date before this is called.
    for (UINT id : kSortRadios) EnableControl(id, m_nTakeOrder == 2);
}

void CSuccessiveJobCtrlPage::EnableStartControls() {
    EnableControl(IDC_START_REQUEST_COUNT, m_bStartRequestCount != 0);
    EnableControl(IDC_USE_CUTOFF, m_bStartRequestCount != 0);
    // The seconds need both switches. With the start count off and the cutoff on, the cutoff check
    // and its seconds are greyed, yet m_bCutoffTime keeps its value and counts again once the
    // start count is switched on.
    EnableControl(IDC_CUTOFF_SECONDS, m_bStartRequestCount != 0 && m_bCutoffTime != 0);
}

BOOL CSuccessiveJobCtrlPage::OnInitDialog() {
    // The base class shows the members first; the rest only sets which controls can be used.
    CPropertyPage::OnInitDialog();
    EnableControl(IDC_PREFER_LAST_COMBINATION, m_nCountOption == 1);
    EnableControl(IDC_COMBINATION_PER_WORKER, m_nCountOption == 1);
    EnableSortRadios();
    EnableControl(IDC_RELEASE_DELAY_SECONDS, m_bReleaseDelay != 0);
    EnableControl(IDC_MAX_SUCCESSIVE, m_bMaxSuccessive != 0);
    for (int row = 0; row < kRowCount; ++row) {
        // A row with combinations keeps its edits and check usable. For 3, 0, 0 row 1 stays open,
        // row 2 has greyed edits but a usable check because row 1 holds 3, and row 3 is greyed
        // entirely because row 2 holds 0. The check of row 1 is never greyed here, as the table
        // has to start somewhere.
        if (RowCombinations(row) != 0) continue;
        EnableRowEdits(row, false);
        if (row > 0) EnableControl(kRowChecks[row], RowCombinations(row - 1) > 0);
    }
    EnableStartControls();
    return TRUE;
}

BOOL CSuccessiveJobCtrlPage::OnCommand(UINT id) {
    switch (id) {
    case IDC_TAKE_IN_ORDER:
    case IDC_TAKE_MOST_FIRST:
    case IDC_TAKE_BY_GROUP:
        // Typed text is read before the member changes; otherwise the UpdateData(FALSE) below
        // would put the old values back over it.
        UpdateData(TRUE);
        // The choice is taken from the clicked id after the exchange, so it holds even if the
        // buttons do not show the click yet.
        m_nTakeOrder = id == IDC_TAKE_IN_ORDER ? 0 : id == IDC_TAKE_MOST_FIRST ? 1 : 2;
        EnableSortRadios();
        UpdateData(FALSE);
        return TRUE;
    case IDC_COUNT_NORMAL:
        UpdateData(TRUE);
        m_nCountOption = 0;
        m_bPreferLastCombination = 0;
        m_bCombinationPerWorker = 0;
        // The greyed checks keep what they show; the flags are cleared all the same.
        EnableControl(IDC_PREFER_LAST_COMBINATION, false);
        EnableControl(IDC_COMBINATION_PER_WORKER, false);
        return TRUE;
    case IDC_COUNT_COMBINATION:
        UpdateData(TRUE);
        m_nCountOption = 1;
        EnableControl(IDC_PREFER_LAST_COMBINATION, true);
        EnableControl(IDC_COMBINATION_PER_WORKER, true);
        return TRUE;
    case IDC_PREFER_LAST_COMBINATION:
    case IDC_COMBINATION_PER_WORKER: {
        // The reference lets both checks share one path: the member behind the clicked check is
        // kept through the reading, flipped and then shown.
        int& flag = id == IDC_PREFER_LAST_COMBINATION ? m_bPreferLastCombination : m_bCombinationPerWorker;
        ReadTypedValuesKeeping(flag);
        flag = !flag;
        UpdateData(FALSE);
        return TRUE;
    }
    case IDC_USE_START_REQUEST_COUNT:
        // Only the member is flipped and nothing is redrawn, so text typed elsewhere on the page
        // stays as it is without being read first.
        m_bStartRequestCount = !m_bStartRequestCount;
        EnableStartControls();
        return TRUE;
    case IDC_USE_CUTOFF:
        m_bCutoffTime = !m_bCutoffTime;
        // The start count need not be tested here: this check is greyed while that is off, so a
        // click means it is on.
        EnableControl(IDC_CUTOFF_SECONDS, m_bCutoffTime != 0);
        return TRUE;
    case IDC_USE_MAX_SUCCESSIVE:
        ReadTypedValuesKeeping(m_bMaxSuccessive);
        m_bMaxSuccessive = !m_bMaxSuccessive;
        EnableControl(IDC_MAX_SUCCESSIVE, m_bMaxSuccessive != 0);
        UpdateData(FALSE);
        return TRUE;
    case IDC_RELEASE_DELAY:
        m_bReleaseDelay = !m_bReleaseDelay;
        EnableControl(IDC_RELEASE_DELAY_SECONDS, m_bReleaseDelay != 0);
        return TRUE;
    // The position is set directly and matches the order of the three buttons in their group.
    case IDC_RELEASE_NORMAL: m_nReleaseMode = 0; return TRUE;
    case IDC_RELEASE: m_nReleaseMode = 1; return TRUE;
    case IDC_NO_RELEASE: m_nReleaseMode = 2; return TRUE;
    case IDC_ROW1_ENABLED: OnRowCheck(0); return TRUE;
    case IDC_ROW2_ENABLED: OnRowCheck(1); return TRUE;
    case IDC_ROW3_ENABLED: OnRowCheck(2); return TRUE;
    // The sort, tour and first-group radios have no case above; their members are picked up from
    // the controls at the next UpdateData(TRUE).
    default: return CPropertyPage::OnCommand(id);
    }
}

void CSuccessiveJobCtrlPage::ReadTypedValuesKeeping(int& flag) {
    // The page is redrawn from its members after a click: what was typed is read first, and the
    // clicked check keeps the state the handler changes.
    const int before = flag;
    UpdateData(TRUE);
    // The exchange may already have put the new state into the member through the same reference.
    // With flag at 0 and the box now ticked, it would read 1 and the caller's flip would turn it
    // back to 0; restoring 0 lets the flip give 1.
    flag = before;
}

void CSuccessiveJobCtrlPage::OnRowCheck(int row) {
    ReadTypedValuesKeeping(RowEnabled(row));
    // The flag still has its state from before the click, so non-zero means that the row is being
    // switched off. With all three rows on, a click on row 2 clears rows 2 and 3 and greys the
    // check of row 3, while the check of row 2 stays usable to switch it on again.
    if (RowEnabled(row)) {
        // The row and every row after it leave the table.
        for (int r = row; r < kRowCount; ++r) {
            ClearRow(r);
            EnableRowEdits(r, false);
            if (r > row) EnableControl(kRowChecks[r], false);
        }
    } else {
        // Switching on leaves the numbers as they are, often 0, for the user to fill in. The next
        // row's check opens at once, before this row has a number; whether the numbers fit is
        // tested in CheckWorkerTable.
        RowEnabled(row) = 1;
        EnableRowEdits(row, true);
        if (row + 1 < kRowCount) EnableControl(kRowChecks[row + 1], true);
    }
    UpdateData(FALSE);
}

// Requires the combinations of the enabled rows to be at least 1 and to rise strictly from row to
// row. The first row that breaks this is reported and cleared, and the rows after it are cleared
// with it. For 4, 3, 9 row 2 is reported because 4 is not below 3, and row 3 goes too although 9
// alone would do.
void CSuccessiveJobCtrlPage::CheckWorkerTable() {
    // A refused entry leaves the values stored before; showing them again below replaces it.
    UpdateData(TRUE);
    // Once set, the remaining rows are cleared without a message of their own, so one pass shows
    // at most one box.
    bool failed = false;
    for (int i = 0; i < kRowCount; ++i) {
        const int n = i + 1;
        if (failed) {
            ClearRow(i);
            EnableRowEdits(i, false);
            // Each check follows whether the row before it is still on. After a failure in row 2,
            // the check of row 2 stays usable because row 1 is on, and that of row 3 is greyed
            // because row 2 was just cleared.
            EnableControl(IDC_ROW2_ENABLED, RowEnabled(0) != 0);
            EnableControl(IDC_ROW3_ENABLED, RowEnabled(1) != 0);
            continue;
        }
        // Rows that are off are not tested themselves, but their combinations still serve as the
        // value before the next row.
        if (!RowEnabled(i)) continue;
        CString message;
        // The tests run in this order and the first hit gives the text. Equal values fail too, so
        // 5 after 5 is refused. A 0 in row 2 after a 2 in row 1 gets the order message, because 2
        // is not below 0; a 0 in row 1 has no row before it and gets the message about a positive
        // number.
        if (i > 0 && RowCombinations(i - 1) >= RowCombinations(i))
            message = FormatString(LoadUiString(kStrRowOrder).c_str(), n, n - 1);
        else if (RowCombinations(i) < 1)
            message = FormatString(LoadUiString(kStrRowPositive).c_str(), n);
        else if (i > 0 && RowCombinations(i - 1) == 0 && RowCombinations(i) > 0)
            message = FormatString(LoadUiString(kStrRowWithoutPrevious).c_str(), n - 1, n);
        if (message.IsEmpty()) continue;
        MessageBox(message.c_str(), nullptr, MB_OK);
        ClearRow(i);
        EnableRowEdits(i, false);
        failed = true;
    }
    UpdateData(FALSE);
}

BOOL CSuccessiveJobCtrlPage::OnKillActive() {
    // A bad table does not hold the user on the page: the rows are corrected and the base class
    // decides about leaving. The check runs first so that the base class meets the corrected
    // values.
    CheckWorkerTable();
    return CPropertyPage::OnKillActive();
}
