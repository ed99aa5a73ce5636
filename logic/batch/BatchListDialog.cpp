/*
 * Builds the batch start dialog in code and edits the operator's batch entries in place, a page at
 * a time. The pager gives the range of positions to show, ShowPage binds each row to its entry,
 * and the check box and start time handlers write back through that binding. Typed start times
 * must therefore be stored before the rows are bound anew. The entries belong to the caller and
 * must stay alive while the dialog is open.
 */
#include "logic/batch/BatchListDialog.h"

#include "logic/batch/BatchFileNames.h"
#include "logic/batch/GLBatchOperatorInfo.h"

// One line per row, in the order of the Column values, because Id uses both as plain indexes.
const UINT CBatchListDialog::kRowIds[kRowCount][kColumnCount] = {
#include "logic/batch/BatchListDialogIds.inc"
};

CBatchListDialog::CBatchListDialog() : CDialog(IDD) {
    SetWindowText("批处理开始对话框");
    const struct {
        Column column;
        const char* heading;
    } headings[] = {{kFile, "批处理文件名"}, {kBatch, "批处理号"}, {kArea, "区域号"},     {kPicking, "分拣"},
                    {kTerminal, "无线终端"},  {kState, "作业状态"}, {kStart, "开始时间"}, {kSelect, "执行选择"}};
    for (const auto& h : headings) {
        AddControl(0, ControlKind::GroupBox, h.heading);
        for (int r = 0; r < kRowCount; ++r) {
            const UINT id = Id(r, h.column);
            if (h.column == kSelect) AddControl(id, ControlKind::Check, "");
            else if (h.column == kStart) AddControl(id, ControlKind::Edit);
            else AddControl(id, ControlKind::Edit, "", {}, StyleReadOnly);
        }
    }
    AddControl(IDC_PREVIOUS, ControlKind::Button, "<<");
    AddControl(IDC_PAGE_LABEL, ControlKind::Static, "1/1");
    AddControl(IDC_NEXT, ControlKind::Button, ">>");
    AddControl(IDC_BATCH_START, ControlKind::Button, "批处理开始", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "取消");
    // The row is captured by value, so each handler keeps its own number after the loop ends.
    for (int r = 0; r < kRowCount; ++r) OnCommandId(Id(r, kSelect), [this, r] { OnSelectCheck(r); });
    OnCommandId(IDC_NEXT, [this] { TurnPage(true); });
    OnCommandId(IDC_PREVIOUS, [this] { TurnPage(false); });
    OnCommandId(IDC_BATCH_START, [this] { OnBatchStart(); });
}

int CBatchListDialog::DoModal(CObList* entries) {
    if (!entries) return -1;
    // Set before the base call, since OnInitDialog counts and shows these entries while the dialog
    // runs.
    m_pEntries = entries;
    return CDialog::DoModal();
}

BOOL CBatchListDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_strTitle.c_str());
    m_pager.Attach(this, IDC_NEXT, IDC_PREVIOUS, IDC_PAGE_LABEL, kRowCount);
    m_pager.SetItemCount(m_pEntries ? int(m_pEntries->GetCount()) : 0);
    ShowPage();
    return TRUE;
}

// The cast is unchecked, so the list must hold nothing but CGLBatchOperatorInfo objects.
CGLBatchOperatorInfo* CBatchListDialog::GetEntryAt(int index) const {
    POSITION pos = m_pEntries && index >= 0 ? m_pEntries->FindIndex(index) : nullptr;
    return pos ? static_cast<CGLBatchOperatorInfo*>(m_pEntries->GetAt(pos)) : nullptr;
}

void CBatchListDialog::ShowPage() {
    const int first = m_pager.GetFirstIndex(), last = m_pager.GetLastIndex();
    for (int r = 0; r < kRowCount; ++r) {
        const int index = first + r;
        // Rows past the last position get no entry and are blanked: with positions 8 to 9, rows 0
        // and 1 are filled and the other six emptied, so nothing of the former page remains.
        CGLBatchOperatorInfo* entry = index <= last ? GetEntryAt(index) : nullptr;
        m_rowEntries[r] = entry;
        SetDlgItemText(Id(r, kFile), entry ? GetPathTitle(entry->m_strFilePath).c_str() : "");
        SetDlgItemText(Id(r, kBatch), entry ? entry->m_strBatchNo.c_str() : "");
        SetDlgItemText(Id(r, kArea), entry ? entry->m_strAreaNo.c_str() : "");
        SetDlgItemText(Id(r, kPicking), entry ? entry->m_strPicking.c_str() : "");
        SetDlgItemText(Id(r, kTerminal), entry ? entry->m_strTerminal.c_str() : "");
        SetDlgItemText(Id(r, kState), entry ? BatchStateText(entry->m_nStatus).c_str() : "");
        SetDlgItemText(Id(r, kStart), entry ? entry->m_strStartTime.c_str() : "");
        // Any nonzero state shows a tick, not just waiting.
        CheckDlgButton(Id(r, kSelect), entry && entry->m_nStatus != 0 ? 1 : 0);
    }
}

// Moves an entry only between unspecified and waiting. In any other state a click changes the box
// but not the entry.
void CBatchListDialog::OnSelectCheck(int row) {
    CGLBatchOperatorInfo* entry = GetRowEntry(row);
    if (!entry) return;
    const bool checked = IsDlgButtonChecked(Id(row, kSelect)) != 0;
    if (checked && entry->m_nStatus == CGLBatchOperatorInfo::kUnspecified) {
        entry->m_nStatus = CGLBatchOperatorInfo::kWaiting;
        SetDlgItemText(Id(row, kState), BatchStateText(entry->m_nStatus).c_str());
        // The start time is taken as the box is ticked; removing the tick does not clear it.
        entry->SetStartTime(GetDlgItemText(Id(row, kStart)));
    } else if (!checked && entry->m_nStatus == CGLBatchOperatorInfo::kWaiting) {
        entry->m_nStatus = CGLBatchOperatorInfo::kUnspecified;
        SetDlgItemText(Id(row, kState), BatchStateText(entry->m_nStatus).c_str());
    }
}

void CBatchListDialog::StoreStartTimes() {
    for (int r = 0; r < kRowCount; ++r)
        if (CGLBatchOperatorInfo* entry = m_rowEntries[r]) entry->SetStartTime(GetDlgItemText(Id(r, kStart)));
}

void CBatchListDialog::TurnPage(bool forward) {
    // The start times typed are kept before another page replaces them.
    StoreStartTimes();
    // When the pager has no page that way, the rows stay bound as they are.
    if (forward ? m_pager.NextPage() : m_pager.PreviousPage()) ShowPage();
}

// Goes through the shown rows only; ticks on other pages reached their entries through
// OnSelectCheck when clicked. An entry that is already waiting or further on keeps its state.
void CBatchListDialog::OnBatchStart() {
    StoreStartTimes();
    for (int r = 0; r < kRowCount; ++r) {
        CGLBatchOperatorInfo* entry = m_rowEntries[r];
        if (entry && IsDlgButtonChecked(Id(r, kSelect)) && entry->m_nStatus == CGLBatchOperatorInfo::kUnspecified)
            entry->m_nStatus = CGLBatchOperatorInfo::kWaiting;
    }
    EndDialog(IDOK);
}

void CBatchListDialog::OnOK() { OnBatchStart(); }
