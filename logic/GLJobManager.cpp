/*
 * Keeps the queue of job requests, the idle worker list and the command parameter tables of a job
 * manager, and shows those tables on a modeless sheet. Requests enter through ReceiveJobRequest
 * and are owned from then on; workers enter through AddWorker, which asks IsWorkerLimitReached
 * first, and stay owned elsewhere. Messages from workers are noted by name only. RemoveReference
 * has to run before a worker goes away, because the idle list holds plain pointers.
 */
#include "logic/GLJobManager.h"

#include "core/LinkInfo.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/JobInfo.h"
#include "logic/JobRequests.h"
#include "propsheet/GeneralDialog.h"
#include "worker/GLInstructionListMan.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/DialogSupport.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLJobManager, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kStrCommandPage1 = 399;  // "命令参数1"
constexpr UINT kStrCommandPage2 = 400;  // "命令参数2"
constexpr UINT kStrWorkerLimit = 469;

const StringTableEntry kJobManagerStrings[] = {
    {kStrWorkerLimit, nullptr, "到达作业员最大数。"},
};
const StringTableRegistrar kRegisterJobManagerStrings(kJobManagerStrings, 1);

CString LoadTitle(UINT id) {
    CString text;
    LoadStringOrError(text, id, "");
    return text;
}

}  // namespace

CGLJobManager::CGLJobManager() {
    SetColor1(0.2f, 0.2f, 0.5f);
    SetColor2(0.2f, 0.5f, 0.7f);
    SetColor3(0.2f, 0.7f, 0.5f);
}

// Deletes the requests still queued, since the queue owns them. The idle workers are left alone
// because the list only refers to them.
CGLJobManager::~CGLJobManager() {
    for (CObject* request : m_listJobRequests) delete request;
}

void CGLJobManager::ReceiveJobRequest(CObject* request, int atHead) {
    QueueJobRequest(m_listJobRequests, request, atHead);
}

// Throws before the base record is touched, for saving and loading alike, so no part of a
// manager's record passes through the archive.
void CGLJobManager::Serialize(CArchive& /*ar*/) {
    throw CArchiveException(CArchiveException::badClass, "bad class in archive: CGLJobManager records are not supported");
}

bool CGLJobManager::AnyParam1RowUsed() const {
    for (int used : m_nParam1Used)
        if (used) return true;
    return false;
}

bool CGLJobManager::AnyParam2RowUsed() const {
    for (int used : m_nParam2Used)
        if (used) return true;
    return false;
}

// The sheet is modeless and outlives this call, so its pointer is kept: a second call brings the
// open sheet forward instead of building another.
int CGLJobManager::EditProperties() {
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    m_pPropertySheet = new CGeneralDialog("General TaskMaster parameters");
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    b.SetGeneralPage("General TM", "OK");
    // A table in which no row is used gets no page, so a manager without command parameters shows
    // the general page alone.
    if (AnyParam1RowUsed())
        b.AddCommandPage1(LoadTitle(kStrCommandPage1), m_nParam1Used, m_strParam1Name, m_strParam1Text,
                          m_strParam1Value);
    if (AnyParam2RowUsed())
        b.AddCommandPage2(LoadTitle(kStrCommandPage2), m_nParam2Used, m_nParam2Sel, m_listParam2Choices,
                          m_strParam2Text, m_strParam2Name);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

void CGLJobManager::OnJobLog(CString name) { m_listJobRequestsByName.AddTail(name); }

void CGLJobManager::OnJobObject(CString name) {
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_DEVICE_DATA, this, LogTextReportReturnOf(name));
    m_listReturnReports.AddTail(name);
}

// The loop runs until no entry matches, because AddWorker does not test for duplicates and one
// worker may be listed more than once.
void CGLJobManager::RemoveReference(CGLElement* element) {
    CGLElement::RemoveReference(element);
    while (m_listIdleWorkers.RemoveValue(element)) {}
}

// Counts the idle workers plus the linked ones that are not idle, so a worker that is both counts
// once. With a limit of 3, two idle workers and one linked busy worker give 3 and the answer is
// TRUE. A limit of zero or less means no limit.
BOOL CGLJobManager::IsWorkerLimitReached() {
    if (m_nMaxWorkers <= 0) return FALSE;
    int count = m_listIdleWorkers.GetCount();
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName == "WorkerLink" && link->m_pElement && !m_listIdleWorkers.Find(link->m_pElement)) ++count;
    }
    return count >= m_nMaxWorkers ? TRUE : FALSE;
}

BOOL CGLJobManager::AddWorker(CGLElement* worker) {
    if (!worker) return FALSE;
    // Tested before anything is changed, so a refused worker keeps its names, floor and layers.
    // The new worker is not counted yet: at a limit of 3 the third is taken and the fourth
    // refused.
    if (IsWorkerLimitReached()) {
        UiMessageBox(kStrWorkerLimit);
        return FALSE;
    }
    if (auto* man = DynamicDownCast<CGLInstructionListMan>(worker)) {
        man->SetOwnerManagerName(m_strName);
        man->SetJobManagerName(m_strName);
    }
    m_listIdleWorkers.AddTail(worker);
    worker->SetFloor(GetFloor());
    worker->SetLayerMask(GetLayerMask());
    return TRUE;
}
