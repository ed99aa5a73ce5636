/*
 * Edits the view's viewpoints as a table of six rows a page, with times shown either as start and
 * end or as seconds of movement and stay. OnInitDialog copies the records, oldest first, into
 * m_records; the buttons work on these copies, and OnOK builds a new list from them for the view.
 * The records hold absolute times in both modes, so the mode affects only how fields are shown,
 * read and adjusted. ShowPage writes the current page from the records and AcceptPage reads it
 * back, which must happen before the page number or the mode changes.
 */
#include "view/ViewpointTimeDialog.h"

#include <cstdlib>

#include "core/doc/KorvexDoc.h"
#include "core/doc/ViewPoint.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/StringTable.h"
#include "view/KorvexView.h"

namespace {

const StringTableEntry kTimeTitleStrings[] = {
    {CViewpointTimeDialog::IDS_KEEP_TIME, "IDS_KEEP_TIME", "保持时间"},
    {CViewpointTimeDialog::IDS_MOVE_TIME, "IDS_MOVE_TIME", "移动时间"},
    {CViewpointTimeDialog::IDS_END_TIME, "IDS_END_TIME", "结束时间"},
    {CViewpointTimeDialog::IDS_START_TIME, "IDS_START_TIME", "开始时间"},
};
// Registers the titles during static initialisation, so that ShowPage can load them by id and
// name.
const StringTableRegistrar kRegisterTimeTitleStrings(kTimeTitleStrings,
                                                     sizeof(kTimeTitleStrings) / sizeof(kTimeTitleStrings[0]));

constexpr double kSecondsPerDay = 86400.0;
// The slashes matter: ParseTime takes a text without one for a time of day and gives it the base
// date, so a shown time keeps its own date when it is read back.
const char* const kTimeFormat = "%m/%d/%Y %H:%M:%S";

// Takes its argument by value, so that trimming leaves the caller's text alone.
bool IsBlank(CString text) { return text.Trim().IsEmpty(); }

// A COleDateTimeSpan counts in days: 43200 seconds become 0.5.
COleDateTimeSpan Seconds(long seconds) { return COleDateTimeSpan(double(seconds) / kSecondsPerDay); }


// Copies the viewing position, times, stereo values and layer mask. The repeat and mode flags are
// left out, because they belong to the whole list: OnInitDialog reads them from the newest record
// and OnOK writes them to the newest one again.
void CopyRecord(const CViewPoint& from, CViewPoint& to) {
    to.m_fDistance = from.m_fDistance;
    to.m_fTargetX = from.m_fTargetX, to.m_fTargetY = from.m_fTargetY, to.m_fTargetZ = from.m_fTargetZ;
    to.m_fElevation = from.m_fElevation, to.m_fAzimuth = from.m_fAzimuth;
    to.m_startTime = from.m_startTime;
    to.m_endTime = from.m_endTime;
    to.m_bEndValid = from.m_bEndValid;
    for (int i = 0; i < 3; ++i) to.m_fStereo[i] = from.m_fStereo[i];
    to.m_nLayerMask = from.m_nLayerMask;
}

}  // namespace

// Entry r of each of these six tables belongs to row r of the page. The ids do not run evenly
// (number fields jump from 1521 to 1392), so they are looked up and not calculated.
const UINT CViewpointTimeDialog::kNumberIds[kRows] = {1517, 1521, 1392, 1393, 1394, 1395};
const UINT CViewpointTimeDialog::kStartIds[kRows] = {1396, 1398, 1400, 1402, 1404, 1406};
const UINT CViewpointTimeDialog::kEndIds[kRows] = {1397, 1399, 1401, 1403, 1405, 1407};
const UINT CViewpointTimeDialog::kShowIds[kRows] = {1507, 1508, 1509, 1510, 1511, 1512};
const UINT CViewpointTimeDialog::kDeleteIds[kRows] = {1513, 1514, 1515, 1516, 1518, 1519};
const UINT CViewpointTimeDialog::kInsertIds[kRows] = {1520, 1524, 1525, 1526, 1527, 1528};

CViewpointTimeDialog::CViewpointTimeDialog(CKorvexView* view, CDialog* parent) : CDialog(IDD, parent), m_pView(view) {
    SetWindowText("视点时间设定");
    AddControl(0, ControlKind::Static, "No");
    // Both column titles start empty, because ShowPage sets them to suit the mode.
    AddControl(IDC_START_TITLE, ControlKind::Static);
    AddControl(IDC_END_TITLE, ControlKind::Static);
    for (int r = 0; r < kRows; ++r) {
        AddControl(kNumberIds[r], ControlKind::Edit, "", {}, StyleReadOnly);
        AddControl(kStartIds[r], ControlKind::Edit);
        AddControl(kEndIds[r], ControlKind::Edit);
        AddControl(kShowIds[r], ControlKind::Button, "视点移动");
        AddControl(kDeleteIds[r], ControlKind::Button, "删除");
        AddControl(kInsertIds[r], ControlKind::Button, "插入");
        // The row is captured by value, since r changes with each turn of the loop while the
        // handler runs much later. The handlers turn the row into a record index with the page
        // current at that time.
        OnCommandId(kShowIds[r], [this, r] { OnShow(r); });
        OnCommandId(kDeleteIds[r], [this, r] { OnDelete(r); });
        OnCommandId(kInsertIds[r], [this, r] { OnInsert(r); });
    }
    AddControl(IDC_PREVIOUS_PAGE, ControlKind::Button, "<<");
    AddControl(IDC_PAGE, ControlKind::Static);
    AddControl(IDC_NEXT_PAGE, ControlKind::Button, ">>");
    AddControl(IDC_ADD, ControlKind::Button, "添加");
    AddControl(IDC_SWITCH_MODE, ControlKind::Button, "改变时间/时间差模式");
    AddControl(IDC_REPEAT, ControlKind::Check, "反复");
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "取消");
    OnCommandId(IDC_PREVIOUS_PAGE, [this] { OnChangePage(-1); });
    OnCommandId(IDC_NEXT_PAGE, [this] { OnChangePage(1); });
    OnCommandId(IDC_ADD, [this] { OnAdd(); });
    OnCommandId(IDC_SWITCH_MODE, [this] { OnSwitchMode(); });
}

CViewpointTimeDialog::~CViewpointTimeDialog() = default;

// Rounds up, so 6 records fill one page and 7 need two. An empty list still has one page, which
// gives ShowPage a valid page to show.
int CViewpointTimeDialog::GetPageCount() const {
    const int pages = (GetRecordCount() + kRows - 1) / kRows;
    return pages < 1 ? 1 : pages;
}

BOOL CViewpointTimeDialog::OnInitDialog() {
    CKorvexDoc* doc = m_pView ? m_pView->GetDocument() : nullptr;
    // The base time is where the first record's movement starts and the date given to times typed
    // without one.
    m_baseTime = doc ? doc->GetStartDateTime() : COleDateTime();
    m_records.clear();
    if (m_pView) {
        // The view's list holds the newest first; the dialog numbers from the oldest.
        for (POSITION pos = m_pView->m_listViewpoints.GetTailPosition(); pos;) {
            const CViewPoint* record = m_pView->m_listViewpoints.GetPrev(pos);
            auto copy = std::make_unique<CViewPoint>();
            CopyRecord(*record, *copy);
            m_records.push_back(std::move(copy));
        }
        // The mode and the repeat switch are kept on the newest record.
        if (!m_pView->m_listViewpoints.IsEmpty()) {
            const CViewPoint* newest = m_pView->m_listViewpoints.GetHead();
            m_nMode = newest->m_bDifferenceMode ? 1 : 0;
            m_bRepeat = newest->m_bRepeat ? 1 : 0;
        }
    }
    m_nPage = 1;
    CheckDlgButton(IDC_REPEAT, m_bRepeat);
    ShowPage();
    return TRUE;
}

// The seconds from the end of the previous record, or from the base time for the first, to this
// record's start. With a previous end of 08:01:30 and a start of 08:01:40 the result is 10; an
// overlap shows as 0. The index must be that of an existing record.
long CViewpointTimeDialog::MoveSeconds(int index) const {
    const COleDateTime previousEnd = index > 0 ? m_records[size_t(index - 1)]->m_endTime : m_baseTime;
    const long seconds = CViewPoint::WholeSeconds(m_records[size_t(index)]->m_startTime - previousEnd);
    return seconds < 0 ? 0 : seconds;
}

// The seconds from start to end; a record whose end is still open gives 0, and so does an end
// before the start.
long CViewpointTimeDialog::KeepSeconds(int index) const {
    const CViewPoint& record = *m_records[size_t(index)];
    if (!record.m_bEndValid) return 0;
    const long seconds = CViewPoint::WholeSeconds(record.m_endTime - record.m_startTime);
    return seconds < 0 ? 0 : seconds;
}

void CViewpointTimeDialog::ShowPage() {
    // The page can vanish when a record is deleted: without the 7th record page 2 of 2 is gone,
    // and page 1 is shown.
    if (m_nPage > GetPageCount()) m_nPage = GetPageCount();
    if (m_nPage < 1) m_nPage = 1;
    const bool difference = m_nMode == 1;
    SetDlgItemText(IDC_START_TITLE, difference ? LoadUiString(IDS_MOVE_TIME, "IDS_MOVE_TIME")
                                               : LoadUiString(IDS_START_TIME, "IDS_START_TIME"));
    SetDlgItemText(IDC_END_TITLE, difference ? LoadUiString(IDS_KEEP_TIME, "IDS_KEEP_TIME")
                                             : LoadUiString(IDS_END_TIME, "IDS_END_TIME"));
    for (int r = 0; r < kRows; ++r) {
        const int index = kRows * (m_nPage - 1) + r;
        // Rows beyond the last record keep these empty texts, which clears what an earlier page
        // left in the fields.
        CString number, start, end;
        if (index < GetRecordCount()) {
            const CViewPoint& record = *m_records[size_t(index)];
            number.Format("%d", index + 1);
            if (difference) {
                start.Format("%ld", MoveSeconds(index));
                end.Format("%ld", KeepSeconds(index));
            } else {
                start = record.m_startTime.Format(kTimeFormat);
                if (record.m_bEndValid) end = record.m_endTime.Format(kTimeFormat);
            }
        }
        SetDlgItemText(kNumberIds[r], number);
        SetDlgItemText(kStartIds[r], start);
        SetDlgItemText(kEndIds[r], end);
    }
    CString page;
    page.Format("%d/%d", m_nPage, GetPageCount());
    SetDlgItemText(IDC_PAGE, page);
    EnableControl(IDC_PREVIOUS_PAGE, m_nPage > 1);
    EnableControl(IDC_NEXT_PAGE, m_nPage < GetPageCount());
    // The repeat switch applies in difference mode only; OnOK stores 0 for it in the other mode.
    EnableControl(IDC_REPEAT, difference);
}

// Leaves out unchanged on failure, and a blank text is a failure too, so a caller that allows a
// blank field has to test for it first.
BOOL CViewpointTimeDialog::ParseTime(const CString& text, COleDateTime& out) const {
    COleDateTime parsed;
    if (IsBlank(text) || !parsed.ParseDateTime(text.c_str())) return FALSE;
    if (text.Find('/') < 0) {
        // A time of day alone falls on the base date.
        parsed = COleDateTime(m_baseTime.GetYear(), m_baseTime.GetMonth(), m_baseTime.GetDay(), parsed.GetHour(),
                              parsed.GetMinute(), parsed.GetSecond());
        if (parsed.GetStatus() != COleDateTime::valid) return FALSE;
    }
    out = parsed;
    return TRUE;
}

// Reads the fields of the current page into the records, using the mode they were shown in. FALSE
// means that a field could not be read and the user has been told, so the caller must stop without
// redrawing, which keeps the typed text for correction.
BOOL CViewpointTimeDialog::AcceptPage() {
    const int count = GetRecordCount();
    const int first = kRows * (m_nPage - 1);
    const int lastOnPage = first + kRows - 1;
    const bool full = lastOnPage < count;
    // Has to be taken before the loop overwrites this end. If the sixth record's end moves from
    // 08:10:00 to 08:10:20, the records from the seventh on move 20 seconds later.
    const COleDateTime oldPageEnd = full ? m_records[size_t(lastOnPage)]->m_endTime : COleDateTime();
    for (int r = 0; r < kRows; ++r) {
        const int index = first + r;
        if (index >= count) break;
        CViewPoint& record = *m_records[size_t(index)];
        const CString startText = GetDlgItemText(kStartIds[r]);
        const CString endText = GetDlgItemText(kEndIds[r]);
        // Only the newest record may have a blank end; any other record with one is refused.
        const bool newestWithoutEnd = index == count - 1 && IsBlank(endText);
        CString message;
        if (m_nMode == 1) {
            int move = 0, keep = 0;
            if (!ParseDialogInt(startText.c_str(), move)) {
                message.Format("No %d の開始時刻の形式が間違っています。", index + 1);
            } else if (!newestWithoutEnd && !ParseDialogInt(endText.c_str(), keep)) {
                message.Format("No %d の終了時刻の形式が間違っています。", index + 1);
            } else {
                // Each start builds on the end stored just before, so the rows must be worked
                // through in ascending order. From a base of 08:00:00, move 30 and keep 60 give
                // 08:00:30 to 08:01:30, and a move of 10 in the next row then starts at 08:01:40.
                const COleDateTime previousEnd = index > 0 ? m_records[size_t(index - 1)]->m_endTime : m_baseTime;
                record.m_startTime = previousEnd + Seconds(move);
                record.m_endTime = record.m_startTime + Seconds(keep);
                record.m_bEndValid = newestWithoutEnd ? 0 : 1;
            }
        } else {
            COleDateTime start, end;
            if (!ParseTime(startText, start)) {
                message.Format("No %d の開始時刻の形式が間違っています。", index + 1);
            } else if (newestWithoutEnd) {
                record.m_startTime = start;
                // The end time itself stays as it was; the flag alone marks it as open.
                record.m_bEndValid = 0;
            } else if (!ParseTime(endText, end)) {
                message.Format("No %d の終了時刻の形式が間違っています。", index + 1);
            } else {
                record.m_startTime = start;
                record.m_endTime = end;
                record.m_bEndValid = 1;
            }
        }
        if (!message.IsEmpty()) {
            MessageBox(message);
            GotoDlgCtrl(kStartIds[r]);
            return FALSE;
        }
    }
    // In difference mode the records after a full page keep their distance to its last end.
    if (m_nMode == 1 && full) {
        const COleDateTimeSpan change = m_records[size_t(lastOnPage)]->m_endTime - oldPageEnd;
        for (int i = lastOnPage + 1; i < count; ++i) {
            m_records[size_t(i)]->m_startTime += change;
            m_records[size_t(i)]->m_endTime += change;
        }
    }
    m_bRepeat = IsDlgButtonChecked(IDC_REPEAT) ? 1 : 0;
    return TRUE;
}

// The caller owns the new record and sets its end itself, and OnInsert replaces its start as well.
// Without a view the record keeps its default values.
std::unique_ptr<CViewPoint> CViewpointTimeDialog::NewRecordFromView() const {
    auto record = std::make_unique<CViewPoint>();
    if (m_pView) m_pView->FillViewpointRecord(record.get());
    return record;
}

void CViewpointTimeDialog::OnChangePage(int delta) {
    const int page = m_nPage + delta;
    // The range is tested first, so a step past either end neither reads the fields nor shows a
    // message. m_nPage still has to be the old page while AcceptPage runs, because it links the
    // fields to their records.
    if (page < 1 || page > GetPageCount() || !AcceptPage()) return;
    m_nPage = page;
    ShowPage();
}

void CViewpointTimeDialog::OnSwitchMode() {
    // The fields still hold text of the old mode, so they must be read before the mode flips.
    if (!AcceptPage()) return;
    m_nMode = m_nMode == 1 ? 0 : 1;
    ShowPage();
}

void CViewpointTimeDialog::OnAdd() {
    if (!AcceptPage()) return;
    std::unique_ptr<CViewPoint> record = NewRecordFromView();
    if (m_nMode == 1) {
        // In difference mode the new record begins with a stay of 0 seconds.
        record->m_endTime = record->m_startTime;
        record->m_bEndValid = 1;
    } else {
        if (!m_records.empty()) {
            // In time mode the new viewpoint ends the one before it: if the newest began at
            // 09:00:00 and the new one starts at 09:05:00, the older one now ends at 09:05:00 and
            // the new one stays open.
            m_records.back()->m_endTime = record->m_startTime;
            m_records.back()->m_bEndValid = 1;
        }
        record->m_bEndValid = 0;
    }
    m_records.push_back(std::move(record));
    ShowPage();
}

void CViewpointTimeDialog::OnInsert(int row) {
    if (!AcceptPage()) return;
    int index = kRows * (m_nPage - 1) + row;
    // An empty row inserts before the newest record.
    if (index >= GetRecordCount()) index = GetRecordCount() > 0 ? GetRecordCount() - 1 : 0;
    std::unique_ptr<CViewPoint> record = NewRecordFromView();
    record->m_startTime = index > 0 ? m_records[size_t(index - 1)]->m_endTime : m_baseTime;
    // In time mode the new record fills the gap up to its follower: between an end of 09:00:00 and
    // a start of 09:10:00 it takes those two times. In difference mode, or in an empty list where
    // there is no follower, it has no length and moves no other record.
    if (m_nMode == 1 || index >= GetRecordCount()) record->m_endTime = record->m_startTime;
    else record->m_endTime = m_records[size_t(index)]->m_startTime;
    record->m_bEndValid = 1;
    m_records.insert(m_records.begin() + index, std::move(record));
    ShowPage();
}

void CViewpointTimeDialog::OnDelete(int row) {
    const int index = kRows * (m_nPage - 1) + row;
    if (index >= GetRecordCount()) return;
    if (m_nMode == 1) {
        // Has to be worked out while the record is still in place. With a move of 10 and a stay of
        // 60 seconds, the later records come 70 seconds earlier, so the next one keeps its own
        // movement time, now counted from the end before the deleted record. In time mode the
        // other records keep their times.
        const COleDateTimeSpan gone = Seconds(MoveSeconds(index) + KeepSeconds(index));
        for (int i = index + 1; i < GetRecordCount(); ++i) {
            m_records[size_t(i)]->m_startTime -= gone;
            m_records[size_t(i)]->m_endTime -= gone;
        }
    }
    m_records.erase(m_records.begin() + index);
    ShowPage();
}

void CViewpointTimeDialog::OnShow(int row) {
    const int index = kRows * (m_nPage - 1) + row;
    if (index >= GetRecordCount() || !m_pView) return;
    // The view gets a plain pointer to the working copy, which m_records goes on owning.
    m_pView->ShowViewpointRecord(m_records[size_t(index)].get());
}

// Accepts the page, checks the order of all records, not just those shown, and only then builds
// the list. Each failure returns with the dialog open and the records still in m_records.
void CViewpointTimeDialog::OnOK() {
    if (!AcceptPage()) return;
    for (int i = 0; i < GetRecordCount(); ++i) {
        const CViewPoint& record = *m_records[size_t(i)];
        CString message;
        // Equal times pass, so a stay of 0 seconds or a start exactly at the previous end is
        // allowed. An open end is not compared.
        if (record.m_bEndValid && record.m_endTime < record.m_startTime) {
            message.Format("No %d の終了時刻がNo %d の開始時刻より先になっています。", i + 1, i + 1);
        } else if (i > 0 && m_records[size_t(i - 1)]->m_bEndValid &&
                   record.m_startTime < m_records[size_t(i - 1)]->m_endTime) {
            message.Format("No %d の開始時刻がNo %d の終了時刻より先になっています。", i + 1, i);
        }
        if (!message.IsEmpty()) {
            MessageBox(message);
            return;
        }
    }
    if (!m_records.empty()) {
        m_records.back()->m_bRepeat = m_nMode == 1 ? m_bRepeat : 0;
        m_records.back()->m_bDifferenceMode = m_nMode;
    }
    CListT<CViewPoint*> list(10);
    // Adding each record at the head turns the order round, so the newest comes first, as the
    // view's list has it. release() gives up ownership, and from here the list's plain pointers
    // are the only hold on the records; without a view they are deleted below.
    for (std::unique_ptr<CViewPoint>& record : m_records) list.AddHead(record.release());
    m_records.clear();
    if (m_pView) {
        m_pView->ReplaceViewpointList(list);
    } else {
        while (!list.IsEmpty()) delete list.RemoveHead();
    }
    EndDialog(IDOK);
}
