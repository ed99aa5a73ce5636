/*
 * Shows and edits the schedule copy in m_Schedule through five fixed rows, which m_pager moves
 * along the list. Values go from entry to row member to control in ShowRows and back in StoreRows,
 * which has to run before the page turns or is left. SetData must come before OnInitDialog, which
 * gives the pager its item count from the copy. WriteBack reads no controls: it hands over what
 * the members and entries already hold.
 */
#include "logic/batch/BatchDeviceDlg.h"

#include "fw/ui/DataExchange.h"
#include "logic/batch/BatchDeviceSchedInfo.h"
#include "logic/batch/BatchDeviceValues.h"
#include "logic/batch/GLBatchDevice.h"

namespace {
// Null for a negative index or one past the last entry, which is how blank rows are recognised.
CBatchDeviceSchedInfo* EntryAt(CObList& list, int index) {
    POSITION pos = index >= 0 ? list.FindIndex(index) : nullptr;
    return pos ? static_cast<CBatchDeviceSchedInfo*>(list.GetAt(pos)) : nullptr;
}
} // namespace

CBatchDeviceDlg::CBatchDeviceDlg() : CPropertyPage(IDD, "开始退出") {
    AddControl(0, ControlKind::GroupBox, "工程编号");
    // Row r takes each base id plus r, so the start edit of row 2 is 1592 + 2 = 1594;
    // DoDataExchange and EnableRowEdits rely on it.
    for (int r = 0; r < kRowCount; ++r) {
        AddControl(IDC_ROW_CHECK + UINT(r), ControlKind::Check, "");
        AddControl(IDC_ROW_NUMBER + UINT(r), ControlKind::Edit, "", {}, StyleReadOnly);
    }
    AddControl(0, ControlKind::GroupBox, "开始时间");
    for (int r = 0; r < kRowCount; ++r) AddControl(IDC_ROW_START + UINT(r), ControlKind::Edit);
    AddControl(0, ControlKind::GroupBox, "结束时间");
    for (int r = 0; r < kRowCount; ++r) AddControl(IDC_ROW_END + UINT(r), ControlKind::Edit);
    AddControl(IDC_PREVIOUS, ControlKind::Button, "<<");
    AddControl(IDC_NEXT, ControlKind::Button, ">>");
    AddControl(0, ControlKind::GroupBox, "StartStopFlag");
    AddControl(IDC_START_STOP_FLAG, ControlKind::Combo, "", {}, StyleDropList);
    AddControl(0, ControlKind::GroupBox, "StartStopCounter");
    AddControl(IDC_START_STOP_COUNTER, ControlKind::Edit);
    for (int r = 0; r < kRowCount; ++r) OnCommandId(IDC_ROW_CHECK + UINT(r), [this, r] { OnRowCheck(r); });
    OnCommandId(IDC_NEXT, [this] { OnNextPage(); });
    OnCommandId(IDC_PREVIOUS, [this] { OnPreviousPage(); });
}

CBatchDeviceDlg::~CBatchDeviceDlg() { DeleteAllObjects(m_Schedule); }

// Null pointers are accepted: a missing flag or counter counts as 0, and a missing list empties
// the page's copy.
void CBatchDeviceDlg::SetData(CObList* schedule, int* startStopFlag, int* startStopCounter) {
    m_pDeviceSchedule = schedule;
    m_pStartStopFlag = startStopFlag;
    m_pStartStopCounter = startStopCounter;
    m_nStartStopFlag = startStopFlag ? *startStopFlag : 0;
    m_nStartStopCounter = startStopCounter ? *startStopCounter : 0;
    if (schedule) CGLBatchDevice::CopyScheduleList(*schedule, m_Schedule);
    else DeleteAllObjects(m_Schedule);
}

void CBatchDeviceDlg::WriteBack() {
    if (m_pStartStopFlag) *m_pStartStopFlag = m_nStartStopFlag;
    if (m_pStartStopCounter) *m_pStartStopCounter = m_nStartStopCounter;
    if (m_pDeviceSchedule) CGLBatchDevice::CopyScheduleList(m_Schedule, *m_pDeviceSchedule);
}

BOOL CBatchDeviceDlg::OnInitDialog() {
    ResetContent(IDC_START_STOP_FLAG);
    AddItem(IDC_START_STOP_FLAG, "FALSE");
    AddItem(IDC_START_STOP_FLAG, "TRUE");
    m_pager.Attach(this, IDC_NEXT, IDC_PREVIOUS, 0, kRowCount);
    // One item more than there are entries leaves a blank row for adding the next: five entries
    // count as six items.
    m_pager.SetItemCount(m_Schedule.GetCount() + 1);
    ShowRows();
    return TRUE;
}

void CBatchDeviceDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    for (int r = 0; r < kRowCount; ++r) {
        DDX_Check(pDX, IDC_ROW_CHECK + UINT(r), m_bRowCheck[r]);
        DDX_Text(pDX, IDC_ROW_NUMBER + UINT(r), m_nRowNumber[r]);
        DDX_Text(pDX, IDC_ROW_START + UINT(r), m_strRowStart[r]);
        DDX_Text(pDX, IDC_ROW_END + UINT(r), m_strRowEnd[r]);
    }
    DDX_CBIndex(pDX, IDC_START_STOP_FLAG, m_nStartStopFlag);
    DDX_Text(pDX, IDC_START_STOP_COUNTER, m_nStartStopCounter);
}

BOOL CBatchDeviceDlg::OnKillActive() {
    // A value that does not read has shown its message once: the page stays.
    if (!StoreRows()) return FALSE;
    return CPropertyPage::OnKillActive();
}

void CBatchDeviceDlg::EnableRowEdits(int row, bool enable) {
    EnableControl(IDC_ROW_START + UINT(row), enable);
    EnableControl(IDC_ROW_END + UINT(row), enable);
}

void CBatchDeviceDlg::ShowRows() {
    const int first = m_pager.GetFirstIndex(), last = m_pager.GetLastIndex();
    for (int r = 0; r < kRowCount; ++r) {
        const int n = first + r;
        m_nRowNumber[r] = n + 1;
        const CBatchDeviceSchedInfo* entry = n <= last ? EntryAt(m_Schedule, n) : nullptr;
        if (entry) {
            m_bRowCheck[r] = entry->GetState() > 0 ? 1 : 0;
            m_strRowStart[r] = entry->GetPlannedStart();
            m_strRowEnd[r] = entry->GetPlannedEnd();
        } else {
            m_bRowCheck[r] = 0;
            m_strRowStart[r].Empty();
            m_strRowEnd[r].Empty();
        }
        // Times stay locked without a ticked entry; OnRowCheck opens them when the row is ticked.
        EnableRowEdits(r, entry && m_bRowCheck[r]);
    }
    UpdateData(FALSE);
}

// Rows are stored even when UpdateData reports a failure; the result then makes TurnPage and
// OnKillActive stay on the page. A row without an entry is passed over.
BOOL CBatchDeviceDlg::StoreRows() {
    const BOOL read = UpdateData(TRUE);
    const int first = m_pager.GetFirstIndex();
    for (int r = 0; r < kRowCount; ++r) {
        CBatchDeviceSchedInfo* entry = EntryAt(m_Schedule, first + r);
        if (!entry) continue;
        int state = entry->GetState();
        // Only these two states take a new start, and the tick decides which of them the entry
        // gets. Clearing a tick therefore keeps the entry in the list, as kNotUsable.
        if (state == CBatchDeviceSchedInfo::kNotUsable || state == CBatchDeviceSchedInfo::kWaiting) {
            entry->SetPlannedStart(m_strRowStart[r]);
            state = m_bRowCheck[r] ? CBatchDeviceSchedInfo::kWaiting : CBatchDeviceSchedInfo::kNotUsable;
            entry->SetState(state);
        }
        // Relies on the numeric order of the states: those above kRunning keep their planned end.
        if (state <= CBatchDeviceSchedInfo::kRunning) entry->SetPlannedEnd(m_strRowEnd[r]);
    }
    return read;
}

void CBatchDeviceDlg::OnRowCheck(int row) {
    if (row < 0 || row >= kRowCount) return;
    // Brings m_bRowCheck up to date with the click before it is tested.
    UpdateData(TRUE);
    if (m_bRowCheck[row]) {
        // With first index 5, row 2 wants 8 entries, so a list of five gets three more: an entry's
        // number is its position, and no gap can be left.
        const int wanted = m_pager.GetFirstIndex() + row + 1;
        while (m_Schedule.GetCount() < wanted) m_Schedule.AddTail(new CBatchDeviceSchedInfo);
        m_pager.SetItemCount(m_Schedule.GetCount() + 1);
    }
    EnableRowEdits(row, m_bRowCheck[row] != 0);
}

void CBatchDeviceDlg::OnNextPage() { TurnPage(true); }

void CBatchDeviceDlg::OnPreviousPage() { TurnPage(false); }

void CBatchDeviceDlg::TurnPage(bool forward) {
    // Must precede the pager's move: StoreRows finds entries by the current first index and would
    // otherwise write these rows into another page's entries.
    if (!StoreRows()) return;
    if (forward ? m_pager.NextPage() : m_pager.PreviousPage()) ShowRows();
}
