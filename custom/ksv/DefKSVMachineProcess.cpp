/*
 * Runs five dialogs that edit a machine's parts, processes, change-over times and failure
 * settings. Attach has to come before the buttons are used: it fills the pointers through which
 * the handlers reach the machine, so the machine must outlive their use. Most dialogs get the
 * machine's own lists and numbers. Change-over times pass through temporary records instead, and
 * RebuildChangeTimes refits their table to the process list once the process dialog has run.
 */
#include "custom/ksv/DefKSVMachineProcess.h"

#include <memory>

#include "custom/ksv/OutputPartsDlg.h"
#include "custom/ksv/ProcessEntryDlg.h"
#include "devices/conveyors/sections/InputPartsDlg.h"
#include "logic/MachineProcess.h"
#include "logic/ProcessChangeTime.h"
#include "logic/ProcessChangeTimeDlg.h"
#include "propsheet/FailureTimeDlg.h"

KX_IMPLEMENT_DYNCREATE(CDefKSVMachineProcess, CObject)

CDefKSVMachineProcess::CDefKSVMachineProcess() : CPropertyPage(IDD, "部件和程序的定义") {
    AddControl(IDC_INPUT_PARTS, ControlKind::Button, "输入部件", {20, 20, 120, 38});
    AddControl(IDC_OUTPUT_PARTS, ControlKind::Button, "输出部件", {20, 46, 120, 64});
    AddControl(IDC_PROCESSES, ControlKind::Button, "程序", {20, 72, 120, 90});
    AddControl(IDC_CHANGE_TIMES, ControlKind::Button, "切换程序", {20, 98, 120, 116});
    AddControl(IDC_FAILURE_TIMES, ControlKind::Button, "指定故障时间", {20, 124, 120, 142});
    OnCommandId(IDC_INPUT_PARTS, [this] { OnInputParts(); });
    OnCommandId(IDC_OUTPUT_PARTS, [this] { OnOutputParts(); });
    OnCommandId(IDC_PROCESSES, [this] { OnProcesses(); });
    OnCommandId(IDC_CHANGE_TIMES, [this] { OnChangeTimes(); });
    OnCommandId(IDC_FAILURE_TIMES, [this] { OnFailureTimes(); });
}

// The current process number is copied, so the page keeps the value from the moment of this call.
// The next number goes by address, so that the process dialog can change the machine's own
// counter.
void CDefKSVMachineProcess::Attach(CGLKSVMachine& machine, CObList* partList) {
    m_nProcessNo = machine.m_nProcessNo;
    m_pNextProcessNo = &machine.m_nNextProcessNo;
    m_pPartList = partList;
    m_pSections = &machine.GetSections();
    m_pProcesses = &machine.GetProcesses();
    m_pInputMap = &machine.GetInputMap();
    m_pOutputMap = &machine.GetOutputMap();
    m_pChangeTimes = &machine.GetChangeTimes();
    m_pMTBF = &machine.m_nMTBF;
    m_pRecoveryTime = &machine.m_nRecoveryTime;
    m_pUsageHours = &machine.m_nUsageHours;
}

void CDefKSVMachineProcess::OnInputParts() {
    CInputPartsDlg dialog(this);
    dialog.m_pPartList = m_pPartList;
    dialog.m_pSectionList = m_pSections;
    dialog.m_pPairList = m_pInputMap;
    dialog.DoModal();
}

void CDefKSVMachineProcess::OnOutputParts() {
    COutputPartsDlg dialog(this);
    dialog.m_pPartList = m_pPartList;
    dialog.m_pSectionList = m_pSections;
    dialog.m_pPairList = m_pOutputMap;
    dialog.DoModal();
}

void CDefKSVMachineProcess::OnProcesses() {
    CProcessEntryDlg dialog(this);
    dialog.m_nProcessNo = m_nProcessNo;
    dialog.m_pNextProcessNo = m_pNextProcessNo;
    dialog.m_pProcesses = m_pProcesses;
    dialog.m_pInputMap = m_pInputMap;
    dialog.m_pOutputMap = m_pOutputMap;
    dialog.DoModal();
    // The result of DoModal is not looked at: the dialog had the live process list in hand, so the
    // table is refitted however it was closed.
    if (m_pProcesses && m_pChangeTimes) RebuildChangeTimes(*m_pProcesses, *m_pChangeTimes);
}

void CDefKSVMachineProcess::OnChangeTimes() {
    if (!m_pProcesses || !m_pChangeTimes) return;
    // The grid works on a process list and change-over records of its own form: it is given
    // copies, and the times come back when it ends with OK.
    CPtrList processes;
    for (CObject* o : *m_pProcesses) processes.AddTail(o);
    std::vector<ProcessChangeTime> records;
    records.reserve(m_pChangeTimes->size());
    for (const auto& t : *m_pChangeTimes) records.push_back({t.from, t.to, t.seconds});
    CPtrList recordList;
    // The list holds addresses of elements in records, so the vector must not grow once this loop
    // has run.
    for (auto& r : records) recordList.AddTail(&r);
    CProcessChangeTimeDlg dialog(this);
    dialog.m_pProcessList = &processes;
    dialog.m_pChangeTimeList = &recordList;
    if (dialog.DoModal() != IDOK) return;
    // The records were filled in table order, so the index alone pairs them up again; only the
    // seconds are taken back.
    for (size_t i = 0; i < records.size(); ++i) (*m_pChangeTimes)[i].seconds = records[i].time;
}

void CDefKSVMachineProcess::OnFailureTimes() {
    if (!m_pMTBF || !m_pRecoveryTime || !m_pUsageHours) return;
    CFailureTimeDlg::Edit(*m_pMTBF, *m_pRecoveryTime, *m_pUsageHours, this);
}

// Processes 1 and 3 give the records 1-1, 1-3, 3-1 and 3-3. An old 1-2 finds no match and is lost,
// an old 1-3 of 20 seconds is carried over, and a new pair starts at 0 seconds. An empty process
// list empties the table.
void CDefKSVMachineProcess::RebuildChangeTimes(const CObList& processes,
                                               std::vector<CGLKSVMachine::ChangeTime>& table) {
    std::vector<CGLKSVMachine::ChangeTime> rebuilt;
    rebuilt.reserve(size_t(processes.GetCount()) * size_t(processes.GetCount()));
    for (CObject* p : processes)
        for (CObject* q : processes)
            rebuilt.push_back({static_cast<CMachineProcess*>(p)->m_nProcessNumber,
                               static_cast<CMachineProcess*>(q)->m_nProcessNumber, 0.0f});
    for (const auto& old : table)
        for (auto& record : rebuilt)
            if (record.from == old.from && record.to == old.to) {
                record.seconds = old.seconds;
                break;
            }
    // The old table is replaced only here, since the loop above still reads its times.
    table = std::move(rebuilt);
}
