// The picking manager's property sheet, what applying it does, and its parameter list.
#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/jobs/MultiAreaChoice.h"
#include "logic/jobs/GenerateWorkerPage.h"
#include "logic/jobs/SuccessiveJobCtrlPage.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "worker/figures/WorkerFormTable.h"

namespace {

// Shows the manager's settings in a property sheet, puts the edited values into effect and
// publishes some of them as named parameters. EditProperties binds rows to the members themselves,
// and ApplyProperties derives working state from them, such as the timer limit and the sort flag.
// The multi-area choice is edited in an integer of its own, which is weighed against the current
// state on applying.
enum : int { kTimeUnit = 3 };

} // namespace

int CGLPickingHojyuuJM::EditProperties() {
    // The rows are given the addresses of members, so the manager has to outlive the sheet that
    // edits them.
    const auto addRows = [this](CParameterSheetBuilder& b) {
        AddPageJobFiles(b);
        AddPageToolSize(b);
        // The data files: choosing one loads it at once (LoadDataFile with the row's number).
        b.SetDataFile1(0, "拣选时间", &m_strPickingTimeFile);
        b.SetDataFile2(0, "检品捆包时间", &m_strKenpinKonpouTimeFile);
        b.SetDataFile3(0, "补充时间", &m_strHojyuuTimeFile);
        b.SetDataFile4(0, "分拣位置", &m_strPickingLocationFile);
        AddPageDisplay(b);
        AddChoiceTableToPage(&m_nManForm, &m_nManFormChoice, b, m_arrManFormTable);
        AddPageLoadKinds(b);
        b.SetParameterInt(1, 0, "缺货处理/补充总数", &m_nShotAndPickingCount);
        b.SetParameterText(9, 11681, "IDS_WORKING_AREA", &m_strJobArea);
        b.SetParameterText(10, 0, "ZOON", &m_strZoneName);
        b.SetParameterText(11, 0, "拣选类型", &m_strPickingType);
        b.SetParameterText(12, 0, "批量处理ID", &m_strBatchProcessID);
        b.SetParameterText(13, 11772, "IDS_BATCH_ID", &m_strBatchID);
        b.SetParameterText(14, 11774, "IDS_JOBREQUEST_GRP", &m_strJobRequestGroup);
        b.SetParameterText(15, 237, "IDS_JOBREQUEST_GRP_REFTM", &m_strJobRequestGroupRefTM);
        b.AddJobManagerPage2(m_strSubcommandFile, m_strSectionHeader, m_listSectionLines, &m_listSubcommandComments);
        AddJobCommandPage(b);
        b.SetParameterInt(2, 11750, "IDS_MULTIJOB_COUNT", &m_nMultiJobCount);
        b.SetCheckParameter1(11751, "IDS_TIMEOUT", &m_bTimeOut, &m_fTimeOut, kTimeUnit);
        // The value is the position of the choice; ApplyProperties takes 1, the second one, as
        // sorting by location.
        b.SetSelect1(&m_nSortByLocation, 11752, "IDS_SELECT_PATH", 11753, "IDS_NO_SORT", 11809, "IDS_SORT_BY_LOCATION");
        UpdateCommandPages(b);
        b.SetSelect3(&m_nBarcodeWorkRequest, 0, "作业要求条形码", 0, "不使用", 0, "作为连续作业区分使用");
        b.AddPatternSelectPage("");
        // AllocateShortage reads this choice: 0 serves the loose-piece rows before the case rows,
        // and another value reverses the order.
        b.SetPatternSelect1(&m_nKVTInvestPriority, {0, "KVT投放优先度"}, {{0, "优先散件"}, {0, "优先整合"}});
        b.SetPatternSelect2(&m_nKVTReserveTarget, {0, "KVT 开捆预约对象"},
                            {{0, "没有预约"}, {0, "目标1"}, {0, "目标2"}, {0, "目标3"}, {0, "目标5"}, {0, "目标6"}});
        // The value is a position, not a target number: 3 stands for target 5. GetCaseGenerator
        // translates it with a table of its own, and the two must keep the same order.
        b.SetPatternSelect3(&m_nKVTCaseGenerator, {0, "KVT货箱生成器"},
                            {{0, "目标1"}, {0, "目标2"}, {0, "目标3"}, {0, "目标5"}, {0, "目标6"}, {0, "目标7"}});
        b.SetPatternCheck1(0, "KVT投入台开捆作业", &m_bKVTKarikonJob);
        b.SetPatternCheck2(0, "更改拣选位置", &m_bUsePickingLocationTable);
        // Refreshes the edited integer from the current state before its row is added, so that the
        // sheet does not open with a choice left from an earlier edit.
        m_nSaveMultiAreaEnable = m_bMultiAreaPicking ? 1 : 0;
        b.SetSelect2(&m_nSaveMultiAreaEnable, 11757, "IDS_MULTI_AREA_PICKING", 11760, "IDS_DISABLE", 11803, "IDS_ENABLE");
        // The area file is offered once multi-area picking is on and its table has not been read.
        if (m_bMultiAreaPicking && !m_bDataFile0Loaded) b.SetDataFile(&m_strPickingAreaFile);
        AddOwnPages(false);
    };
    return OpenElementSheet(this, "Picking & Hojyuu Job manager parameters", "PickingHojyuu JM", addRows);
}

int CGLPickingHojyuuJM::ApplyProperties() {
    // An unticked timeout clears the limit instead of leaving the last one in force.
    if (m_bTimeOut) m_timerCollect.SetLimit(m_fTimeOut);
    else m_timerCollect.ClearLimit();
    // The script builders test this flag and not the choice, which is why the choice is translated
    // here.
    m_bSortRecordsByLocation = m_nSortByLocation == 1 ? 1 : 0;
    // The helper gets the current state, the edited choice and the loaded flag, together with a
    // callback through which it can read the area file.
    ApplyMultiAreaChoice(m_bMultiAreaPicking, m_nSaveMultiAreaEnable, m_bDataFile0Loaded, m_readerPickingArea,
                         [this] { ReadPickingAreaFile(); });
    // The worker form, the linked workers' home, the continuous-job count check, the request
    // group reference and its propagation, the job files and the worker settings.
    return CGLJobManager::ApplyProperties();
}

void CGLPickingHojyuuJM::DestroyProperties() {
    if (m_pPropertySheet) {
        // The two pages are removed while the sheet pointer is still set, before the base class
        // does its own teardown.
        RemovePageOfClass(RUNTIME_CLASS(CSuccessiveJobCtrlPage), m_pPropertySheet);
        RemovePageOfClass(RUNTIME_CLASS(CGenerateWorkerPage), m_pPropertySheet);
    }
    CGLElement::DestroyProperties();
}

void CGLPickingHojyuuJM::BuildParameterList(CPtrList* list) {
    using M = CGLJobManager;
    using P = CGLPickingHojyuuJM;
    // The element's own parameters have to be in the list first, because the two removals that
    // follow take entries out of it.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    AddStringParameter2(list, "EmplyeeID", &M::GetEmployeeCode, &M::SetEmployeeCode);
    AddJobFileParameters(list);
    AddIntParameter(list, "ContinuousJobCount", &M::GetContinuousJobCount, &M::SetContinuousJobCount);
    AddIntParameter(list, "CartForm", &M::GetCartForm, &M::SetCartForm);
    AddStringParameter2(list, "BatchID", &CGLElement::GetSequenceId, &CGLElement::SetSequenceId);
    AddIntParameter(list, "MultiJobCount", &P::GetMultiJobCount, &P::SetMultiJobCount);
    AddBoolParameter(list, "TimeOut", &P::GetTimeOut, &P::SetTimeOut);
    AddIntParameter(list, "SortByLocation", &P::GetSortByLocation, &P::SetSortByLocation);
    AddIntParameter(list, "SaveMultiAreaEnable", &P::GetSaveMultiAreaEnable, &P::SetSaveMultiAreaEnable);
}
