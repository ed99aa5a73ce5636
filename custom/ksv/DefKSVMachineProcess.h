#pragma once
// CDefKSVMachineProcess: the last page of the KSV processing machine's sheet, "部件和程序的定义". Its
// five buttons open the dialogs of the input parts, the output parts, the processes, the
// change-over times and the failure settings; they change the machine's members through the
// addresses the machine gives the page.
#include <vector>

#include "custom/ksv/GLKSVMachine.h"
#include "devices/conveyors/sections/PartSectionPair.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/ui/PropertyPage.h"

class CDefKSVMachineProcess : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CDefKSVMachineProcess)
public:
    enum : UINT {
        IDD = 325,
        IDC_INPUT_PARTS = 1151,
        IDC_OUTPUT_PARTS = 1152,
        IDC_PROCESSES = 1153,
        IDC_CHANGE_TIMES = 1154,
        IDC_FAILURE_TIMES = 1155,
    };

    CDefKSVMachineProcess();

    // Points the page at the machine's members.
    void Attach(CGLKSVMachine& machine, CObList* partList);

    void OnInputParts();
    void OnOutputParts();
    // The process dialog; then the change-over table is rebuilt.
    void OnProcesses();
    void OnChangeTimes();
    void OnFailureTimes();

    // n × n records for the n processes, from-major in list order; a pair that still exists keeps
    // its time, the others are dropped.
    static void RebuildChangeTimes(const CObList& processes, std::vector<CGLKSVMachine::ChangeTime>& table);

    int m_nProcessNo = 0;
    int* m_pNextProcessNo = nullptr;
    CObList* m_pPartList = nullptr;
    CObList* m_pSections = nullptr;
    CObList* m_pProcesses = nullptr;
    PartSectionPairList* m_pInputMap = nullptr;
    PartSectionPairList* m_pOutputMap = nullptr;
    std::vector<CGLKSVMachine::ChangeTime>* m_pChangeTimes = nullptr;
    int* m_pMTBF = nullptr;
    int* m_pRecoveryTime = nullptr;
    int* m_pUsageHours = nullptr;
};
