#include "logic/batch/ScheduledBatchDialog.h"

#include <iterator>

#include "core/doc/KorvexDoc.h"
#include "fw/DateTime.h"
#include "fw/ui/StringTable.h"
#include "logic/batch/BatchFileNames.h"
#include "logic/batch/GLBatchOperatorInfo.h"

namespace {
const StringTableEntry kScheduledBatchStrings[] = {
    {CScheduledBatchDialog::IDS_TIME_FORMAT_ERROR, nullptr, "开始时间或结束时间格式错误。"},
};
const StringTableRegistrar kRegisterScheduledBatchStrings(kScheduledBatchStrings, std::size(kScheduledBatchStrings));

constexpr const char* kNoFile = "未指定";

CGLBatchOperatorInfo* InfoAt(CObList* list, int index) {
    POSITION pos = list && index >= 0 ? list->FindIndex(index) : nullptr;
    return pos ? static_cast<CGLBatchOperatorInfo*>(list->GetAt(pos)) : nullptr;
}
} // namespace

const UINT CScheduledBatchDialog::kRowIds[kRowCount][kColumnCount] = {
#include "logic/batch/ScheduledBatchDialogIds.inc"
};

CScheduledBatchDialog::CScheduledBatchDialog() : CDialog(IDD) {
    SetWindowText("批处理开始作业对话框");
    const struct {
        Column column;
        const char* heading;
    } headings[] = {{kProcess, "工程名"},    {kFile, "批处理文件名"},   {kBatch, "批处理编号"},
                    {kArea, "区域编号"},     {kPicking, "分拣"},       {kTerminal, "无线终端"},
                    {kState, "作业状态"},    {kStartValid, "开始时间有效"}, {kStart, "开始时间"},
                    {kEnd, "结束时间"},      {kSelect, "执行选择"}};
    for (const auto& h : headings) {
        AddControl(0, ControlKind::GroupBox, h.heading);
        for (int r = 0; r < kRowCount; ++r) {
            const UINT id = Id(r, h.column);
            switch (h.column) {
            case kFile: AddControl(id, ControlKind::Combo, "", {}, StyleDropList); break;
            case kStartValid:
            case kSelect: AddControl(id, ControlKind::Check, ""); break;
            case kStart: AddControl(id, ControlKind::Edit); break;
            default: AddControl(id, ControlKind::Edit, "", {}, StyleReadOnly); break;
            }
        }
    }
    AddControl(IDC_PREVIOUS, ControlKind::Button, "<<");
    AddControl(IDC_PAGE_LABEL, ControlKind::Static, "1/1");
    AddControl(IDC_NEXT, ControlKind::Button, ">>");
    AddControl(IDC_BATCH_START, ControlKind::Button, "批处理开始", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "取消");
    for (int r = 0; r < kRowCount; ++r) {
        OnChangeId(Id(r, kFile), [this, r] { OnFileSelected(r); });
        OnCommandId(Id(r, kSelect), [this, r] { OnExecuteCheck(r); });
    }
    OnCommandId(IDC_NEXT, [this] { TurnPage(true); });
    OnCommandId(IDC_PREVIOUS, [this] { TurnPage(false); });
    OnCommandId(IDC_BATCH_START, [this] { OnBatchStart(); });
}

int CScheduledBatchDialog::DoModal(CObList* batchList, CObList* fileEntries, CKorvexDoc* document) {
    if (!batchList || !fileEntries) return -1;
    m_pBatchList = batchList;
    m_pFileEntries = fileEntries;
    m_pDocument = document;
    return CDialog::DoModal();
}

BOOL CScheduledBatchDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_pager.Attach(this, IDC_NEXT, IDC_PREVIOUS, IDC_PAGE_LABEL, kRowCount);
    m_pager.SetItemCount(m_pBatchList ? int(m_pBatchList->GetCount()) : 0);
    ShowPage();
    return TRUE;
}

void CScheduledBatchDialog::ShowPage() {
    const int first = m_pager.GetFirstIndex(), last = m_pager.GetLastIndex();
    for (int r = 0; r < kRowCount; ++r) {
        const int index = first + r;
        CGLBatchOperatorInfo* entry = index <= last ? InfoAt(m_pBatchList, index) : nullptr;
        m_rowEntries[r] = entry;
        if (entry) {
            SetDlgItemText(Id(r, kProcess), entry->m_strScheduleName.c_str());
            FillFileList(r);
            SetDlgItemText(Id(r, kStart), NormaliseTimeText(entry->m_strStartTime).c_str());
            SetDlgItemText(Id(r, kEnd), NormaliseTimeText(entry->m_strEndTime).c_str());
            CheckDlgButton(Id(r, kStartValid), entry->m_bStartTimeEnabled ? 1 : 0);
        } else {
            SetDlgItemText(Id(r, kProcess), "");
            ResetContent(Id(r, kFile));
            SetDlgItemText(Id(r, kStart), "");
            SetDlgItemText(Id(r, kEnd), "");
            CheckDlgButton(Id(r, kStartValid), 0);
        }
        RefreshRow(r);
    }
}

void CScheduledBatchDialog::FillFileList(int row) {
    const UINT id = Id(row, kFile);
    ResetContent(id);
    AddItem(id, kNoFile);
    if (m_pFileEntries)
        for (CObject* o : *m_pFileEntries)
            if (o) AddItem(id, GetPathTitle(static_cast<CGLBatchOperatorInfo*>(o)->m_strFilePath).c_str());
    const CGLBatchOperatorInfo* entry = m_rowEntries[row];
    int selected = 0;
    if (entry) {
        const CString title = GetPathTitle(entry->m_strFilePath);
        for (int i = 1; i < GetItemCount(id) && selected == 0; ++i)
            if (GetItemText(id, i) == title) selected = i;
    }
    SetCurSel(id, selected);
}

void CScheduledBatchDialog::RefreshRow(int row) {
    const CGLBatchOperatorInfo* entry = m_rowEntries[row];
    const bool assigned = entry && GetCurSel(Id(row, kFile)) > 0;
    SetDlgItemText(Id(row, kBatch), assigned ? entry->m_strBatchNo.c_str() : "");
    SetDlgItemText(Id(row, kArea), assigned ? entry->m_strAreaNo.c_str() : "");
    SetDlgItemText(Id(row, kPicking), assigned ? entry->m_strPicking.c_str() : "");
    SetDlgItemText(Id(row, kTerminal), assigned ? entry->m_strTerminal.c_str() : "");
    if (assigned) {
        CheckDlgButton(Id(row, kSelect), entry->m_nStatus != 0 ? 1 : 0);
        const bool settled = entry->m_nStatus > CGLBatchOperatorInfo::kWaiting;
        EnableControl(Id(row, kFile), !settled);
        EnableControl(Id(row, kSelect), !settled);
    } else {
        CheckDlgButton(Id(row, kSelect), 0);
        EnableControl(Id(row, kSelect), false);
        EnableControl(Id(row, kFile), entry && entry->m_nStatus <= CGLBatchOperatorInfo::kWaiting);
    }
    SetDlgItemText(Id(row, kState), entry ? BatchStateText(entry->m_nStatus).c_str() : "");
}

void CScheduledBatchDialog::OnFileSelected(int row) {
    CGLBatchOperatorInfo* entry = GetRowEntry(row);
    if (!entry) return;
    const int selected = GetCurSel(Id(row, kFile));
    const CGLBatchOperatorInfo* file = selected >= 1 ? InfoAt(m_pFileEntries, selected - 1) : nullptr;
    if (file) {
        entry->SetFilePath(file->m_strFilePath);
        entry->SetBatchNo(file->m_strBatchNo);
        entry->SetAreaNo(file->m_strAreaNo);
        entry->SetPicking(file->m_strPicking);
        entry->SetTerminal(file->m_strTerminal);
        entry->SetAreaList(file->m_areaList);
    } else {
        entry->ClearFileFields();
        entry->m_nStatus = CGLBatchOperatorInfo::kUnspecified;
        entry->m_areaList.RemoveAll();
    }
    RefreshRow(row);
}

void CScheduledBatchDialog::OnExecuteCheck(int row) {
    CGLBatchOperatorInfo* entry = GetRowEntry(row);
    if (!entry) return;
    const bool ticked = IsDlgButtonChecked(Id(row, kSelect)) != 0;
    if (ticked && entry->m_nStatus == CGLBatchOperatorInfo::kUnspecified) entry->m_nStatus = CGLBatchOperatorInfo::kWaiting;
    else if (!ticked && entry->m_nStatus == CGLBatchOperatorInfo::kWaiting)
        entry->m_nStatus = CGLBatchOperatorInfo::kUnspecified;
    SetDlgItemText(Id(row, kState), BatchStateText(entry->m_nStatus).c_str());
}

void CScheduledBatchDialog::ApplyRows() {
    for (int r = 0; r < kRowCount; ++r) {
        CGLBatchOperatorInfo* entry = m_rowEntries[r];
        if (!entry) continue;
        entry->SetStartTime(NormaliseTimeText(GetDlgItemText(Id(r, kStart))));
        entry->m_bStartTimeEnabled = IsDlgButtonChecked(Id(r, kStartValid)) ? 1 : 0;
        if (IsDlgButtonChecked(Id(r, kSelect)) && entry->m_nStatus == CGLBatchOperatorInfo::kUnspecified)
            entry->m_nStatus = CGLBatchOperatorInfo::kWaiting;
    }
}

void CScheduledBatchDialog::TurnPage(bool forward) {
    // What the rows show is kept before another page replaces it.
    ApplyRows();
    if (forward ? m_pager.NextPage() : m_pager.PreviousPage()) ShowPage();
}

void CScheduledBatchDialog::OnBatchStart() {
    ApplyRows();
    EndDialog(IDOK);
}

void CScheduledBatchDialog::OnOK() { OnBatchStart(); }

void CScheduledBatchDialog::OnCancel() {
    ApplyRows();
    EndDialog(IDCANCEL);
}

CString CScheduledBatchDialog::NormaliseTimeText(const CString& text) {
    // A time not given yet (a batch that has not ended) is no format error.
    if (text.IsEmpty()) return text;
    COleDateTime moment;
    if (!moment.ParseDateTime(text.c_str())) {
        MessageBox((LoadUiString(IDS_TIME_FORMAT_ERROR) + " " + text).c_str(), nullptr, MB_OK);
        return text;
    }
    if (moment.Format("%Y/%m/%d") != "1899/12/30") return text;
    const CString date = m_pDocument ? m_pDocument->GetDateText() : CString();
    return date + " " + text;
}
