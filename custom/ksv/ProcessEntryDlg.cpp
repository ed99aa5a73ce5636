/*
 * Lets the planner put a process together as rows of parts and turns the rows into a
 * CMachineProcess on registering. Picking a process loads its input and output entries into m_rows
 * through RefreshList; OnSet then changes or adds rows, and OnRegister writes them back.
 * m_pProcess points at the definition being edited, either one in the machine's list or the new
 * one held by m_pNewProcess. The process list, the number counter and the two part maps come from
 * the caller before the dialog opens; while one is null, the steps that need it do nothing.
 */
#include "custom/ksv/ProcessEntryDlg.h"

#include <cstdlib>

#include "devices/conveyors/sections/PartSectionPair.h"
#include "fw/ui/DataExchange.h"
#include "logic/MachineProcess.h"

namespace {

// The width of the text "　入力個数　" (six full-width characters) in the list's units.
constexpr int kCountColumnWidth = 6 * 9;

// OnProcessChosen reads the number back from this text by skipping seven characters, so the prefix
// must keep that length. Number 7 gives "Process07" and 120 gives "Process120"; both read back
// correctly.
CString ProcessEntryName(int number) { return FormatString("Process%02d", number); }

}  // namespace

CProcessEntryDlg::CProcessEntryDlg(CDialog* parent) : CDialog(IDD, parent) {
    SetWindowText("登录程序");
    AddControl(0, ControlKind::Static, "程序名：", {7, 9, 47, 17});
    AddControl(IDC_PROCESS, ControlKind::Combo, "", {50, 7, 140, 90}, StyleDropList);
    AddControl(IDC_MODE_GROUP, ControlKind::GroupBox, "", {7, 24, 140, 58});
    AddControl(IDC_INPUT_MODE, ControlKind::Radio, "输入部件：", {12, 32, 70, 42}, StyleGroup);
    AddControl(IDC_OUTPUT_MODE, ControlKind::Radio, "输出部件：", {74, 32, 135, 42});
    AddControl(0, ControlKind::Static, "部件名：", {7, 66, 47, 74});
    AddControl(IDC_PART, ControlKind::Combo, "", {50, 64, 140, 140}, StyleDropList);
    AddControl(0, ControlKind::Static, "数量：", {7, 82, 47, 90});
    AddControl(IDC_QUANTITY, ControlKind::Edit, "", {50, 80, 90, 92});
    AddControl(IDC_SET, ControlKind::Button, "设置", {95, 80, 140, 94});
    AddControl(0, ControlKind::Static, "处理时间：", {7, 100, 47, 108});
    AddControl(IDC_PROCESS_TIME, ControlKind::Edit, "", {50, 98, 90, 110});
    AddControl(0, ControlKind::Static, "秒", {93, 100, 105, 108});
    AddControl(IDC_PARTS_LIST, ControlKind::List, "", {148, 7, 330, 130});
    AddControl(IDC_REGISTER, ControlKind::Button, "登录", {148, 136, 198, 150});
    AddControl(IDC_DELETE, ControlKind::Button, "删除", {204, 136, 254, 150});
    AddControl(IDOK, ControlKind::Button, "OK", {222, 158, 272, 172});
    AddControl(IDCANCEL, ControlKind::Button, "取消", {280, 158, 330, 172});
    OnCommandId(IDC_SET, [this] { OnSet(); });
    OnCommandId(IDC_REGISTER, [this] { OnRegister(); });
    OnCommandId(IDC_DELETE, [this] { OnDelete(); });
    OnCommandId(IDC_INPUT_MODE, [this] { OnMode(0); });
    OnCommandId(IDC_OUTPUT_MODE, [this] { OnMode(1); });
    OnChangeId(IDC_PROCESS, [this] { OnProcessChosen(); });
}

// Defined here, where MachineProcess.h is included: the unique_ptr member needs the complete
// CMachineProcess to delete it, and the header only declares that class.
CProcessEntryDlg::~CProcessEntryDlg() = default;

void CProcessEntryDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_QUANTITY, m_nQuantity);
    DDX_Text(pDX, IDC_PROCESS_TIME, m_fProcessTime);
}

BOOL CProcessEntryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const DialogControl* list = GetControl(IDC_PARTS_LIST);
    const int width = list ? list->rect.Width() : 0;
    // The name column takes what the two count columns leave: the list is 330 - 148 = 182 wide and
    // each count column 6 * 9 = 54, so 74 remain.
    m_columns = {{kNameColumn, 0, width - 2 * kCountColumnWidth},
                 {kInputColumn, 2, kCountColumnWidth},
                 {kOutputColumn, 2, kCountColumnWidth}};
    ResetContent(IDC_PROCESS);
    AddItem(IDC_PROCESS, kNewEntry);
    if (m_pProcesses)
        for (CObject* o : *m_pProcesses)
            AddItem(IDC_PROCESS, ProcessEntryName(static_cast<CMachineProcess*>(o)->m_nProcessNumber).c_str());
    SetCurSel(IDC_PROCESS, m_nProcessNo);
    // Must be set before FillParts, which picks the map by it.
    m_nMode = 0;
    CheckRadioButton(IDC_INPUT_MODE, IDC_OUTPUT_MODE, IDC_INPUT_MODE);
    FillParts();
    RefreshList();
    return TRUE;
}

void CProcessEntryDlg::FillParts() {
    ResetContent(IDC_PART);
    const PartSectionPairList* map = m_nMode == 0 ? m_pInputMap : m_pOutputMap;
    if (map)
        for (const auto& pair : *map) AddItem(IDC_PART, pair->strPart.c_str());
    // No part is chosen after a refill, so OnSet does nothing until the planner picks one.
    SetCurSel(IDC_PART, -1);
}

// Only the choice of parts changes with the mode. The rows stay, so a part can get its input count
// first and its output count after the switch.
void CProcessEntryDlg::OnMode(int mode) {
    if (m_nMode == mode) return;
    m_nMode = mode;
    FillParts();
}

void CProcessEntryDlg::OnProcessChosen() {
    const int index = GetCurSel(IDC_PROCESS);
    if (index < 0) return;
    // "新規" is shorter than the prefix "Process" and reads as 0.
    const int number = std::atoi(GetItemText(IDC_PROCESS, index).Mid(7).c_str());
    // Choosing the same entry again must not reach RefreshList, which would throw away rows not
    // yet registered.
    if (number == m_nProcessNo) return;
    m_nProcessNo = number;
    RefreshList();
}

// A number of 0 or less gives null without a search. A process that is found still belongs to the
// list.
CMachineProcess* CProcessEntryDlg::FindProcess(int number) const {
    if (number <= 0 || !m_pProcesses) return nullptr;
    for (CObject* o : *m_pProcesses) {
        auto* process = static_cast<CMachineProcess*>(o);
        if (process->m_nProcessNumber == number) return process;
    }
    return nullptr;
}

// m_pProcess may point at the object m_pNewProcess owns, so both are cleared together; otherwise
// it would dangle.
void CProcessEntryDlg::ForgetEdited() {
    m_pProcess = nullptr;
    m_pNewProcess.reset();
}

void CProcessEntryDlg::AddRow(const Row& row) {
    // m_rows and the list control grow in step, because ShowRow uses one index for both.
    m_rows.push_back(row);
    AddItem(IDC_PARTS_LIST, row.name.c_str());
    ShowRow(int(m_rows.size()) - 1);
}

void CProcessEntryDlg::ShowRow(int index) {
    DialogControl* list = GetControl(IDC_PARTS_LIST);
    if (!list) return;
    // The count texts sit in a vector of their own, brought to the item count here so that the
    // index is in range for a row just added.
    list->itemText2.resize(size_t(list->ItemCount()));
    const Row& row = m_rows[size_t(index)];
    list->itemText2[size_t(index)] = FormatString("%d / %d", row.inputCount, row.outputCount);
    Changed(IDC_PARTS_LIST);
}

void CProcessEntryDlg::RefreshList() {
    ResetContent(IDC_PARTS_LIST);
    m_rows.clear();
    ForgetEdited();
    m_pProcess = FindProcess(m_nProcessNo);
    if (!m_pProcess) return;
    // Inputs come first, each with the count of the first output of the same name; the second loop
    // adds the outputs that have no such input. Inputs A 2 and B 1 with outputs A 1 and C 4 give
    // the rows A 2 / 1, B 1 / 0 and C 0 / 4.
    for (void* p : m_pProcess->m_listInput) {
        const auto* in = static_cast<MachinePartEntry*>(p);
        Row row{in->name, in->requiredCount, 0};
        for (void* q : m_pProcess->m_listOutput) {
            const auto* out = static_cast<MachinePartEntry*>(q);
            if (out->name == in->name) {
                row.outputCount = out->requiredCount;
                break;
            }
        }
        AddRow(row);
    }
    for (void* q : m_pProcess->m_listOutput) {
        const auto* out = static_cast<MachinePartEntry*>(q);
        bool listed = false;
        for (void* p : m_pProcess->m_listInput) {
            const auto* in = static_cast<MachinePartEntry*>(p);
            if (in->name == out->name && in->requiredCount >= 1) listed = true;
        }
        if (!listed) AddRow({out->name, 0, out->requiredCount});
    }
    m_fProcessTime = m_pProcess->m_fProcessingTime;
    UpdateData(FALSE);
}

void CProcessEntryDlg::OnSet() {
    if (!UpdateData(TRUE)) return;
    const int partIndex = GetCurSel(IDC_PART);
    if (partIndex < 0 || m_nQuantity <= 0) return;
    const CString part = GetItemText(IDC_PART, partIndex);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // A part has one row for both directions: 3 set as input and then 2 as output reads "3 /
        // 2".
        if (m_rows[i].name != part) continue;
        (m_nMode == 0 ? m_rows[i].inputCount : m_rows[i].outputCount) = m_nQuantity;
        ShowRow(int(i));
        return;
    }
    // The first row added without a definition creates one. Its number is drawn from the caller's
    // counter at once: a counter at 4 gives process 4 and moves on to 5.
    if (!m_pProcess) {
        if (!m_pNextProcessNo) return;
        m_pNewProcess = std::make_unique<CMachineProcess>();
        m_pNewProcess->m_nProcessNumber = (*m_pNextProcessNo)++;
        m_pProcess = m_pNewProcess.get();
    }
    Row row{part, 0, 0};
    (m_nMode == 0 ? row.inputCount : row.outputCount) = m_nQuantity;
    AddRow(row);
}

void CProcessEntryDlg::OnRegister() {
    if (!UpdateData(TRUE) || !m_pProcess) return;
    // Ownership of a new definition passes to the list through release(), while m_pProcess goes on
    // pointing at it. m_pNewProcess is then empty, so registering again only rewrites the same
    // process.
    if (m_pNewProcess) {
        if (!m_pProcesses) return;
        m_pProcesses->AddTail(m_pNewProcess.release());
        AddItem(IDC_PROCESS, ProcessEntryName(m_pProcess->m_nProcessNumber).c_str());
        m_nProcessNo = m_pProcess->m_nProcessNumber;
        SetCurSel(IDC_PROCESS, m_nProcessNo);
    }
    // The rows hold the whole definition, so the old entries go before the rows are added. A side
    // with count 0 gets no entry.
    m_pProcess->ClearParts();
    m_pProcess->m_fProcessingTime = m_fProcessTime;
    for (const Row& row : m_rows) {
        if (row.inputCount > 0) m_pProcess->AddInputPart(row.name, row.inputCount);
        if (row.outputCount > 0) m_pProcess->AddOutputPart(row.name, row.outputCount);
    }
}

void CProcessEntryDlg::OnDelete() {
    // Must come first, since m_pProcess may point at the process deleted below.
    ForgetEdited();
    if (m_nProcessNo <= 0) return;
    if (CMachineProcess* process = FindProcess(m_nProcessNo)) {
        // Taken out before the delete, so that the list keeps no pointer to freed memory. A
        // process found here also proves that m_pProcesses is not null.
        m_pProcesses->RemoveValue(process);
        delete process;
    }
    m_nProcessNo = 0;
    RefreshList();
}
