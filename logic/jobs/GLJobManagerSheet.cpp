// The job manager's property sheet: its rows and pages in order, its three own pages (request
// control, successive jobs, worker generation), and what applying the sheet checks and passes on.
#include "core/GL3DSGraphic.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/GenerateWorkerPage.h"
#include "logic/jobs/JobRequestCtlDlg.h"
#include "logic/jobs/SuccessiveJobCtrlPage.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "worker/GLInstructionListMan.h"

namespace {

constexpr UINT kStrContinuousJobCount = 12328;
constexpr UINT kStrMissingReferenceManager = 12329;
constexpr UINT kStrMissingReferenceWorker = 12338;

const StringTableEntry kSheetStrings[] = {
    {11681, "IDS_WORKING_AREA", "作业区域"},
    {11682, "IDS_WORKING_TYPE", "作业类型"},
    {11683, "IDS_WORKING_PROCESS", "作业工程"},
    {11772, "IDS_BATCH_ID", "批量处理ID"},
    {11774, "IDS_JOBREQUEST_GRP", "作业要求小组"},
    {237, "IDS_JOBREQUEST_GRP_REFTM", "作业要求组合参照TM"},
    {238, "IDS_HELP_LEVEL", "帮助的搜索级别"},
    {kStrContinuousJobCount, nullptr, "连续作业数是1以上的整数。当前设定为1。"},
    {kStrMissingReferenceManager, nullptr, "不存在作业要求组合参照TM:%s。 "},
    {kStrMissingReferenceWorker, nullptr, "不存在参照作业员:%s 。"},
};
// The row count is computed from the array, so a new string needs only its line in the table.
const StringTableRegistrar kRegisterSheetStrings(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// The text behind id needs exactly one %s, which receives the name.
void ShowNamedMessage(UINT id, const CString& name) {
    UiMessageBox(FormatString(LoadUiString(id).c_str(), name.c_str()).c_str());
}

}  // namespace

// The callback fills the sheet through the builder, then adds the manager's own pages directly to
// m_pPropertySheet. Those page methods return without effect while the sheet pointer is null, so
// the sheet has to exist by the time the callback runs.
int CGLJobManager::EditProperties() {
    return OpenElementSheet(this, "General TaskMaster parameters", "General TM", [this](CParameterSheetBuilder& b) {
        AddSheetRows(b, true);
        b.SetParameterInt(1, 238, "IDS_HELP_LEVEL", &m_nHelpLevel);
        AddJobCommandPage(b);
        UpdateCommandPages(b);
        AddOwnPages(true);
    });
}

void CGLJobManager::AddOwnPages(bool withRequestControl) {
    if (withRequestControl) AddRequestControlPage();
    AddSuccessiveJobPage();
    AddGenerateWorkerPage();
}

// Row numbers are fixed. Without the request groups rows 13 and 14 are simply left out and the
// others keep their numbers. The text members are passed by address, so they must outlive the
// sheet.
void CGLJobManager::AddSheetRows(CParameterSheetBuilder& b, bool withRequestGroups) {
    AddPageJobFiles(b);
    AddPageToolSize(b);
    b.SetParameterText(9, 11681, "IDS_WORKING_AREA", &m_strJobArea);
    b.SetParameterText(10, 11682, "IDS_WORKING_TYPE", &m_strJobType);
    b.SetParameterText(11, 11683, "IDS_WORKING_PROCESS", &m_strJobProcess);
    b.SetParameterText(12, 11772, "IDS_BATCH_ID", &m_strBatchID);
    if (withRequestGroups) {
        b.SetParameterText(13, 11774, "IDS_JOBREQUEST_GRP", &m_strJobRequestGroup);
        b.SetParameterText(14, 237, "IDS_JOBREQUEST_GRP_REFTM", &m_strJobRequestGroupRefTM);
    }
    AddPageDisplay(b);
    // The choice is kept as a table index in m_nManFormChoice, apart from the form's id in
    // m_nManForm; GetChosenManForm translates it back on apply.
    AddChoiceTableToPage(&m_nManForm, &m_nManFormChoice, b, m_arrManFormTable);
    AddPageLoadKinds(b);
}

void CGLJobManager::AddJobCommandPage(CParameterSheetBuilder& b) {
    b.AddJobManagerPage1(m_strJobFileName1, &m_listJobCommands1, m_strJobFileName2, &m_listJobCommands2,
                         m_strJobFileName3, &m_listJobCommands3, m_strJobFileName4, &m_listJobCommands4,
                         m_listJobFileNotes, nullptr, CString());
}

// Copies the members into the page; ApplyProperties copies them back under the same pairing, so a
// new setting needs a line in both. The flags carry the two bits that CanAcceptRoutedRequest
// tests: 1 for the loaded check, 2 for the empty check.
void CGLJobManager::AddRequestControlPage() {
    if (!m_pPropertySheet) return;
    auto* page = new CJobRequestCtlDlg;
    page->m_bReserveTemporary = m_bReserveKarioki;
    page->m_nSizeSourcePort = m_nReserveSizeConnection;
    page->m_nStorageAreaPort = m_nReserveKariokiConnection;
    page->m_bFilterByDestination = m_bFilterByDestination;
    page->SetIgnoreFlags(m_nNextDeviceLoadCheck);
    page->m_nGoodsTestPort = m_nLoadedCheckConnection;
    page->m_nEmptyTestPort = m_nEmptyCheckConnection;
    m_pPropertySheet->AddPage(page);
}

void CGLJobManager::AddSuccessiveJobPage() {
    if (!m_pPropertySheet) return;
    // Taken before the page is added, when the count equals the index the page will get: with 3
    // pages present it becomes page 3, counting from 0.
    m_nSuccessivePageIndex = m_pPropertySheet->GetPageCount();
    auto* page = new CSuccessiveJobCtrlPage;
    m_pPropertySheet->AddPage(page);
    page->SetSuccessiveOptions(m_nSuccessiveTakeMode, m_nSuccessiveSortOrder, m_nSuccessiveRoundMode,
                               m_nSuccessiveCountOption, m_bLimitContinuousJobs, m_bPreferLastCombination,
                               m_bCombinationPerWorker, m_nContinuousJobCount);
    m_nSheetTakeMode = m_nSuccessiveTakeMode;
    m_nSheetSortOrder = m_nSuccessiveSortOrder;
    m_nSheetRoundMode = m_nSuccessiveRoundMode;
    page->m_nFirstGroupMode = m_nSuccessiveCountMode;
    page->m_bCutoffTime = m_bUseEndTime;
    page->m_fCutoffSeconds = m_fEndTime;
    page->m_bStartRequestCount = m_bUseStartRequestCount;
    page->m_nStartRequestCount = m_nStartRequestCount;
    page->SetReleaseDelay(m_bWorkerReleaseDelay, m_fWorkerReleaseDelay);
    page->SetReleaseMode(m_nWorkerReleaseMode);
    page->SetWorkerLimits(m_nMaxWorkers, m_nMaxWorkerCombos, m_nMaxWorkersOfControl);
}

void CGLJobManager::AddGenerateWorkerPage() {
    if (!m_pPropertySheet) return;
    auto* page = new CGenerateWorkerPage;
    FillGenerateWorkerPage(*page);
    m_nGenerateWorkerPageIndex = m_pPropertySheet->GetPageCount();
    m_pPropertySheet->AddPage(page);
    // Recorded while the members still hold the values from before the edit.
    m_strPrevReferenceWorkerName = m_strReferenceWorkerName;
    RememberWorkerModelSettings();
}

// Hands out addresses, so one table serves both filling the page and reading it back. The position
// is the meaning: 4 to 6 are the load offsets, 8 to 10 the model position, 11 to 13 its rotation.
// The page's size array has to use the same order.
void CGLJobManager::WorkerSizeMembers(float* members[14]) {
    float* const all[14] = {&m_fWorkerForkHeight,  &m_fWorkerScaleX,        &m_fWorkerScaleY,   &m_fWorkerScaleZ,
                            &m_fWorkerLoadOffsetX, &m_fWorkerLoadOffsetY,   &m_fWorkerLoadOffsetZ,
                            &m_fWorkerAvoidDistance, &m_fWorker3dsPosX,     &m_fWorker3dsPosY,  &m_fWorker3dsPosZ,
                            &m_fWorker3dsRotX,     &m_fWorker3dsRotY,       &m_fWorker3dsRotZ};
    for (int k = 0; k < 14; ++k) members[k] = all[k];
}

void CGLJobManager::FillGenerateWorkerPage(CGenerateWorkerPage& page) {
    page.SetGeneralValues(m_pDocument, this, m_bAutoGenerateWorkers, m_bAutoDeleteWorkers, m_strGeneratedWorkerName,
                          m_strReferenceWorkerName, m_bWorkerDraw3ds, m_bWorkerHandyTerminal, m_fWorkerWalkSpeed,
                          m_fWorkerTurnTime, m_nWorkerCapacity, m_fWorkerPalletMoveSpeed, m_bWorkerSmoothMove,
                          m_fWorkerSmoothDistance, m_fWorkerTakeTime, m_fWorkerPlaceTime, m_fWorkerForkSpeed,
                          m_bWorkerMoveWhileTurning, m_bWorkerPickingLossTime, m_strWorker3dsFile, m_bUseAisleGroups);
    float* members[14];
    WorkerSizeMembers(members);
    float sizes[14];
    for (int k = 0; k < 14; ++k) sizes[k] = *members[k];
    page.SetSizeValues(sizes);
    // The colours go over as one flat run of floats starting at the first component; GetColors
    // writes them back the same way.
    page.SetColors(&m_fWorkerColor[0][0]);
}

// Turns the chosen row into a form id. An index outside the table, such as -1 or 3 with three
// rows, leaves the present form in place.
int CGLJobManager::GetChosenManForm() {
    if (m_nManFormChoice < 0 || m_nManFormChoice >= m_arrManFormTable.GetSize()) return m_nManForm;
    return GetChoiceId(m_nManFormChoice, m_arrManFormTable);
}

// Workers are given the manager's name, not a pointer to it, so after a rename they need this call
// to refer to it again. Linked elements of other classes are passed over.
void CGLJobManager::RehomeLinkedWorkers() {
    CObList workers{10};
    CollectLinkedWorkers(workers);
    for (CObject* o : workers)
        if (auto* man = DynamicDownCast<CGLInstructionListMan>(o)) {
            man->SetOwnerManagerName(m_strName);
            man->SetCurrentPlace(m_strName);
        }
}

// Does not reject the sheet: bad input is corrected or reported, the rest is applied and the
// result is 1. Pages missing from the sheet leave their members unchanged. The order matters,
// because later steps use what earlier ones have read from the pages.
int CGLJobManager::ApplyProperties() {
    m_nManForm = GetChosenManForm();
    RehomeLinkedWorkers();
    ValidateWorkerLimitControls();
    if (CJobRequestCtlDlg* page = FindSheetPage<CJobRequestCtlDlg>(m_pPropertySheet)) {
        m_bReserveKarioki = page->m_bReserveTemporary;
        m_nReserveSizeConnection = page->m_nSizeSourcePort;
        m_nReserveKariokiConnection = page->m_nStorageAreaPort;
        m_bFilterByDestination = page->m_bFilterByDestination;
        m_nNextDeviceLoadCheck = page->GetIgnoreFlags();
        m_nLoadedCheckConnection = page->m_nGoodsTestPort;
        m_nEmptyCheckConnection = page->m_nEmptyTestPort;
    }
    ReadSuccessiveJobPage();
    // The count checked is the one the page gave: 0 or a negative count would otherwise run unreported.
    if (m_nContinuousJobCount < 1 && m_nContinuousJobCount != -1) {
        // -1 is let through as a special value, so 0 or -2 is reported and becomes 1, while -1
        // stays.
        UiMessageBox(kStrContinuousJobCount);
        m_nContinuousJobCount = 1;
    }
    if (!m_strJobRequestGroupRefTM.IsEmpty()) {
        // The group is taken over from the manager named here. If none is found, the user is told
        // and the group entered on the sheet remains.
        auto* reference = DynamicDownCast<CGLJobManager>(FindDocumentElement(m_strJobRequestGroupRefTM));
        if (reference) m_strJobRequestGroup = reference->GetJobText();
        else ShowNamedMessage(kStrMissingReferenceManager, m_strJobRequestGroupRefTM);
    }
    if (m_pDocument) {
        CObList managers{10};
        m_pDocument->GetElementsOfClass(RUNTIME_CLASS(CGLJobManager), managers);
        for (CObject* o : managers) {
            auto* manager = DynamicDownCast<CGLJobManager>(o);
            // Managers that name this one as their reference receive its group, which is why the
            // group had to be settled above. If B refers to A, applying A with group G hands G to
            // B.
            if (!manager || manager->GetJobRequestGroupRefTM() != m_strName) continue;
            CObList visited{10};
            // Entered in advance, so that a chain of references leading back here finds this
            // manager already visited.
            visited.AddTail(this);
            manager->PropagateJobRequestGroup(m_strJobRequestGroup, visited, managers);
        }
    }
    // Must precede the figure update below, which depends on the worker settings read here.
    ReadGenerateWorkerPage();
    if (m_pWorker3dsGraphic && (WorkerModelSettingsChanged() || m_bWorkerModelUnsaved)) {
        PlaceWorkerFigure(m_pWorker3dsGraphic);
        SaveWorker3dsModelToMemory();
    }
    // Job files edited on disk since the sheet opened take effect on OK.
    ListCommandFiles();
    m_bModified = 1;
    // Makes the next Draw with a view capture the camera matrices even if the manager is no longer
    // selected.
    m_bCaptureNeeded = 1;
    return 1;
}

void CGLJobManager::ReadSuccessiveJobPage() {
    CSuccessiveJobCtrlPage* page = FindSheetPage<CSuccessiveJobCtrlPage>(m_pPropertySheet);
    if (!page) return;
    m_nSuccessiveTakeMode = page->m_nTakeOrder;
    m_nSuccessiveSortOrder = page->m_nSortOrder;
    m_nSuccessiveRoundMode = page->m_nTourMode;
    m_nSuccessiveCountOption = page->m_nCountOption;
    m_bLimitContinuousJobs = page->m_bMaxSuccessive;
    m_bPreferLastCombination = page->m_bPreferLastCombination;
    m_bCombinationPerWorker = page->m_bCombinationPerWorker;
    m_nSuccessiveCountMode = page->m_nFirstGroupMode;
    m_fEndTime = page->m_fCutoffSeconds;
    m_bUseStartRequestCount = page->m_bStartRequestCount;
    m_nStartRequestCount = page->m_nStartRequestCount;
    m_bUseEndTime = page->m_bCutoffTime;
    // Without a count option the two combination settings are switched off, whatever the page
    // shows.
    if (m_nSuccessiveCountOption == 0) {
        m_bPreferLastCombination = 0;
        m_bCombinationPerWorker = 0;
    }
    // With the limit off the page's number is ignored and the count is 1; with it on, 5 on the
    // page gives 5. The result is still unchecked here and is tested by ApplyProperties
    // afterwards.
    m_nContinuousJobCount = m_bLimitContinuousJobs ? page->m_nMaxSuccessive : 1;
    // The timer runs only when both the end time and the start request count are in use. Applying
    // the sheet starts it again with the new limit.
    if (m_bUseEndTime && m_bUseStartRequestCount) {
        m_timerEndTime.SetLimit(m_fEndTime);
        m_timerEndTime.Start();
    } else {
        m_timerEndTime.ClearLimit();
    }
    page->GetReleaseSettings(m_nWorkerReleaseMode, m_bWorkerReleaseDelay, m_fWorkerReleaseDelay);
    page->GetWorkerLimits(m_nMaxWorkers, m_nMaxWorkerCombos, m_nMaxWorkersOfControl);
}

// Reads the page back and then lets a named reference worker override it. The cast goes through
// CObject because DynamicDownCast needs that base, which the type returned by GetPage does not
// supply directly.
void CGLJobManager::ReadGenerateWorkerPage() {
    if (!m_pPropertySheet) return;
    for (int i = 0; i < m_pPropertySheet->GetPageCount(); ++i) {
        auto* page = DynamicDownCast<CGenerateWorkerPage>(dynamic_cast<CObject*>(m_pPropertySheet->GetPage(i)));
        if (!page) continue;
        page->GetGeneralValues(m_bAutoGenerateWorkers, m_bAutoDeleteWorkers, m_strGeneratedWorkerName,
                               m_strReferenceWorkerName, m_bWorkerDraw3ds, m_bWorkerHandyTerminal, m_fWorkerWalkSpeed,
                               m_fWorkerTurnTime, m_nWorkerCapacity, m_fWorkerPalletMoveSpeed, m_bWorkerSmoothMove,
                               m_fWorkerSmoothDistance, m_fWorkerTakeTime, m_fWorkerPlaceTime, m_fWorkerForkSpeed,
                               m_bWorkerMoveWhileTurning, m_bWorkerPickingLossTime);
        float sizes[14];
        page->GetSizeValues(sizes);
        float* members[14];
        WorkerSizeMembers(members);
        for (int k = 0; k < 14; ++k) *members[k] = sizes[k];
        page->GetColors(&m_fWorkerColor[0][0]);
        m_bUseAisleGroups = page->m_bAisleGroups;
        m_strWorker3dsFile = page->m_strModelFile;
        if (m_strReferenceWorkerName.IsEmpty()) continue;
        auto* reference = DynamicDownCast<CGLInstructionListMan>(FindDocumentElement(m_strReferenceWorkerName));
        // An unknown name is reported, and the values typed on the page, already stored above,
        // remain in force.
        if (!reference) {
            ShowNamedMessage(kStrMissingReferenceWorker, m_strReferenceWorkerName);
            continue;
        }
        CopyWorkerSettingsFrom(reference);
        // The page shows the reference worker's settings.
        FillGenerateWorkerPage(*page);
        // UpdateData(FALSE) moves the page's members into its controls, which requires the page to
        // be initialised; otherwise filling the members is enough.
        if (page->IsInitialised()) page->UpdateData(FALSE);
    }
}

// The three own pages are taken out while the sheet pointer is still valid; the base class then
// finishes the teardown.
void CGLJobManager::DestroyProperties() {
    if (m_pPropertySheet) {
        RemovePageOfClass(RUNTIME_CLASS(CJobRequestCtlDlg), m_pPropertySheet);
        RemovePageOfClass(RUNTIME_CLASS(CSuccessiveJobCtrlPage), m_pPropertySheet);
        RemovePageOfClass(RUNTIME_CLASS(CGenerateWorkerPage), m_pPropertySheet);
    }
    CGLElement::DestroyProperties();
}
