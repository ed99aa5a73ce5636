/*
 * Shows the schedule entries of one target at a time, a page of rows each, and edits them in a
 * private copy. CopyScheduleFrom fills m_map with deep copies and CopyScheduleTo writes deep
 * copies back, so the caller's map stays untouched in between. m_strCurrent picks the target's
 * array, m_pager the part of it on screen, and m_nShownRows tells how many rows hold an entry.
 * ReadBack must run before the page or the target changes, because ShownEntry finds a row's entry
 * through that shared state.
 */
#include "wms/ScheduleMapDlg.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "fw/ObArrayObject.h"
#include "fw/ui/StringTable.h"
#include "wms/InTrackScheduleInfo.h"

// The four tables run in parallel: index r is the same row in each. An entry left out would not
// stop the build but leave an id of 0 at the end.
const UINT CScheduleMapDlg::kLabelIds[kRowCount] = {1839, 1159, 1160, 1840, 1841};
const UINT CScheduleMapDlg::kFileIds[kRowCount] = {1390, 1054, 1391, 1379, 1380};
const UINT CScheduleMapDlg::kStateIds[kRowCount] = {1002, 1008, 1013, 1018, 1023};
const UINT CScheduleMapDlg::kDeleteIds[kRowCount] = {1845, 1846, 1847, 1848, 1849};

namespace {

CObArray& Entries(CObject* array) { return static_cast<CObArrayObject*>(array)->m_objects; }

}  // namespace

CScheduleMapDlg::CScheduleMapDlg(UINT templateId, CDialog* parent) : CDialog(templateId, parent) {}

CScheduleMapDlg::~CScheduleMapDlg() { ClearCopy(); }

void CScheduleMapDlg::ClearCopy() { ClearArrivalScheduleMap(m_map); }

// ---- Copies -------------------------------------------------------------------------------------

void CScheduleMapDlg::CopyScheduleFrom(const CMapStringToOb& map) {
    // A null array becomes an empty one and null entries are dropped. CopyScheduleTo and ShowPage
    // rely on this, as they use the entries of m_map without testing them.
    ClearCopy();
    CString name;
    CObject* array = nullptr;
    for (POSITION p = map.GetStartPosition(); p;) {
        map.GetNextAssoc(p, name, array);
        auto* copy = new CObArrayObject;
        if (array) {
            const CObArray& entries = Entries(array);
            for (int i = 0; i < entries.GetSize(); ++i)
                if (entries[i]) copy->m_objects.Add(CopyEntry(*static_cast<CInTrackScheduleInfo*>(entries[i])));
        }
        m_map.SetAt(name.c_str(), copy);
    }
}

void CScheduleMapDlg::CopyScheduleTo(CMapStringToOb& map) const {
    CString name;
    CObject* array = nullptr;
    for (POSITION p = m_map.GetStartPosition(); p;) {
        m_map.GetNextAssoc(p, name, array);
        auto* copy = new CObArrayObject;
        const CObArray& entries = Entries(array);
        for (int i = 0; i < entries.GetSize(); ++i)
            copy->m_objects.Add(CopyEntry(*static_cast<CInTrackScheduleInfo*>(entries[i])));
        // An array the caller still holds under the name is replaced, not lost.
        CObject* old = nullptr;
        // Only names held in m_map are touched; others in the caller's map stay as they are.
        if (map.Lookup(name.c_str(), old)) DeleteScheduleArray(old);
        map.SetAt(name.c_str(), copy);
    }
}

CObArray* CScheduleMapDlg::CurrentEntries() const {
    CObject* array = nullptr;
    return m_map.Lookup(m_strCurrent.c_str(), array) && array ? &Entries(array) : nullptr;
}

CInTrackScheduleInfo* CScheduleMapDlg::ShownEntry(int row) const {
    CObArray* entries = CurrentEntries();
    // The index counts from 0 through the whole array: with a first index of 5, row 2 is entry 7,
    // which ShowPage labels as number 8. The tests below turn away blank rows.
    const int index = m_pager.GetFirstIndex() + row;
    if (!entries || row < 0 || row >= m_nShownRows || index >= entries->GetSize()) return nullptr;
    return static_cast<CInTrackScheduleInfo*>(entries->GetAt(index));
}

// ---- Controls -----------------------------------------------------------------------------------

void CScheduleMapDlg::AddTargetBox(const char* label, const UiRect& labelRect, const UiRect& boxRect,
                                   const UiRect& frame) {
    AddControl(0, ControlKind::Static, label, labelRect);
    AddControl(IDC_TARGET, ControlKind::Combo, "", boxRect, StyleDropList);
    AddControl(0, ControlKind::GroupBox, "文件信息", frame);
}

void CScheduleMapDlg::AddPager(int left, int top) {
    AddControl(IDC_PREVIOUS, ControlKind::Button, "<<", {left, top, left + 30, top + 14});
    AddControl(IDC_PAGE_LABEL, ControlKind::Static, "1/1", {left + 36, top + 3, left + 62, top + 13});
    AddControl(0, ControlKind::Static, "页码", {left + 64, top + 3, left + 86, top + 13});
    AddControl(IDC_NEXT, ControlKind::Button, ">>", {left + 90, top, left + 120, top + 14});
}

void CScheduleMapDlg::AddOkCancel(int left, int top) {
    AddControl(IDOK, ControlKind::Button, "OK", {left, top, left + 50, top + 14}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "取消", {left + 56, top, left + 106, top + 14});
}

void CScheduleMapDlg::BindSharedHandlers() {
    // The row is captured by value, since the handler runs long after the loop variable is gone.
    for (int r = 0; r < kRowCount; ++r) OnCommandId(kDeleteIds[r], [this, r] { DeleteEntry(r); });
    OnCommandId(IDC_NEXT, [this] { TurnPage(true); });
    OnCommandId(IDC_PREVIOUS, [this] { TurnPage(false); });
    OnChangeId(IDC_TARGET, [this] { OnTargetChanged(); });
}

// ---- Handlers -----------------------------------------------------------------------------------

BOOL CScheduleMapDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int r = 0; r < kRowCount; ++r) {
        EnableControl(kDeleteIds[r], false);
        ShowRowTimes(r, nullptr);
    }
    m_pager.Attach(this, IDC_NEXT, IDC_PREVIOUS, IDC_PAGE_LABEL, kRowCount);
    m_pager.SetItemCount(0);
    // The box sorts its names as a sorted box does: without regard to case.
    std::vector<CString> names;
    CString name;
    CObject* array = nullptr;
    for (POSITION p = m_map.GetStartPosition(); p;) {
        m_map.GetNextAssoc(p, name, array);
        names.push_back(name);
    }
    // Names that differ only in case are ordered by the exact comparison, so the list does not
    // depend on the map's order.
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) {
        const int c = a.CompareNoCase(b);
        return c != 0 ? c < 0 : a.Compare(b) < 0;
    });
    ResetContent(IDC_TARGET);
    for (const CString& n : names) AddItem(IDC_TARGET, n.c_str());
    if (names.empty()) return TRUE;
    SetCurSel(IDC_TARGET, 0);
    // The current target must be set before ShowPage, which finds the entries through it.
    m_strCurrent = GetItemText(IDC_TARGET, 0);
    ShowPage();
    return TRUE;
}

void CScheduleMapDlg::ShowPage() {
    CObArray* entries = CurrentEntries();
    const int count = entries ? int(entries->GetSize()) : 0;
    // The pager needs the count before it is asked for its first and last index, as entries may
    // have been deleted or the target changed.
    m_pager.SetItemCount(count);
    m_nShownRows = 0;
    if (count > 0)
        for (int index = m_pager.GetFirstIndex(); index <= m_pager.GetLastIndex() && m_nShownRows < kRowCount; ++index) {
            const auto* entry = static_cast<const CInTrackScheduleInfo*>(entries->GetAt(index));
            const int r = m_nShownRows++;
            SetDlgItemText(kLabelIds[r], FormatString("%d番目", index + 1).c_str());
            SetDlgItemText(kFileIds[r], entry->m_strFileName.c_str());
            SetDlgItemText(kStateIds[r], StateText(entry->m_nState).c_str());
            EnableControl(kDeleteIds[r], true);
            ShowRowTimes(r, entry);
        }
    // Rows beyond the last entry are blanked. If a page covers indexes 5 and 6, rows 0 and 1 are
    // filled and rows 2 to 4 are cleared and lose their delete button.
    for (int r = m_nShownRows; r < kRowCount; ++r) {
        SetDlgItemText(kLabelIds[r], LoadUiString(IDS_UNDEFINED).c_str());
        SetDlgItemText(kFileIds[r], "");
        SetDlgItemText(kStateIds[r], "");
        EnableControl(kDeleteIds[r], false);
        ShowRowTimes(r, nullptr);
    }
}

void CScheduleMapDlg::ShowLastPage() {
    CObArray* entries = CurrentEntries();
    m_pager.SetItemCount(entries ? int(entries->GetSize()) : 0);
    // The call in the condition does the work: it moves on a page until it reports that there is
    // no further one. The count is set first so that the pager knows the real end.
    while (m_pager.NextPage()) {
    }
    ShowPage();
}

void CScheduleMapDlg::DeleteEntry(int row) {
    CObArray* entries = CurrentEntries();
    const int index = m_pager.GetFirstIndex() + row;
    if (!entries || row < 0 || row >= m_nShownRows || index >= entries->GetSize()) return;
    // The array holds plain pointers, so the entry is deleted and its slot removed together. Later
    // entries move down by one, and the redraw renumbers them.
    delete entries->GetAt(index);
    entries->RemoveAt(index);
    ShowPage();
}

void CScheduleMapDlg::ReadBack() {
    UpdateData(TRUE);
    SaveShownTimes();
}

void CScheduleMapDlg::TurnPage(bool forward) {
    ReadBack();
    // The typed values are kept even when there is no page to turn to; only a real move redraws
    // the rows.
    if (forward ? m_pager.NextPage() : m_pager.PreviousPage()) ShowPage();
}

void CScheduleMapDlg::OnTargetChanged() {
    // This must come before m_strCurrent changes, or the values on screen would be matched with
    // the new target's entries.
    ReadBack();
    m_strCurrent = GetDlgItemText(IDC_TARGET);
    ShowPage();
}

void CScheduleMapDlg::OnOK() {
    // The values go into the dialog's copy only; it takes CopyScheduleTo to bring them into a
    // caller's map.
    ReadBack();
    EndDialog(IDOK);
}
