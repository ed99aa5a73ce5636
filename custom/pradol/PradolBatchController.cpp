/*
 * Runs one area's batches as a state machine stepped by UpdateStep: wait for the start time,
 * announce the batch, watch it until the remaining work reaches zero, report to the master and
 * wait again. InitializeFromFiles has to come first, since it sets the master, restarts the clock
 * and counts the sorters on which StartBatch and RunBatch decide. m_sCurrentBatch is the batch
 * given last; m_sWorkingBatch is the copy taken when it starts. Partners answer through
 * m_nShootCount, m_nPendingSorters and m_bPickingDone, which RunBatch polls.
 */
#include "custom/pradol/PradolBatchController.h"

#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/GLMasterBatchController.h"
#include "custom/pradol/GLShippingController2.h"
#include "custom/pradol/PradolLinks.h"
#include "custom/pradol/PradolPickingController2.h"
#include "custom/pradol/PradolTextFile.h"
#include "devices/conveyors/sorters/GLShootShiwake.h"
#include "fw/Archive.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LeadingNumber.h"
#include "text/LogText.h"
#include "wms/TabDataFile.h"

KX_IMPLEMENT_SERIAL(CPradolBatchController, CGLElement, VERSIONABLE_SCHEMA | 1)

CPradolBatchController::CPradolBatchController() { CPradolBatchController::Init(); }

// Defined here and not in the header because m_JobList owns CMessage objects, and the header only
// forward-declares that class; deleting them needs the full type.
CPradolBatchController::~CPradolBatchController() = default;

int CPradolBatchController::Init() {
    CPradolController::Init();
    SetDimensions(0.6f, 0.6f, 0.3f);
    SetColor1(0.8f, 0.8f, 0.0f);
    m_fSpare7 = 5.0f;  // the cycle time
    m_nBCVersion = kRecordVersion;
    return 0;
}

// ---- Record and sheet -----------------------------------------------------------------------------

void CPradolBatchController::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(kRecordVersion);
        SerializeNamedObjectMap(ar, m_mapNamed2, this);
        ar << int32_t(m_nAreaNo) << int32_t(m_nRouteNo);
        return;
    }
    int32_t version = 0;
    // Fields are read in the order they were written, each behind the version that added it. A
    // version 1 record has neither number and gives area 0 and route 1; version 2 gives its area
    // and route 1. A new field has to go at the end, with a higher kRecordVersion and its own test
    // here.
    ar >> version;
    SerializeNamedObjectMap(ar, m_mapNamed2, this);
    int32_t value = 0;
    m_nAreaNo = 0;
    m_nRouteNo = 1;
    if (version > 1) {
        ar >> value;
        m_nAreaNo = value;
    }
    if (version > 2) {
        ar >> value;
        m_nRouteNo = value;
    }
    SetDocument(DynamicDownCast<CKorvexDoc>(ar.m_pDocument));
}

int CPradolBatchController::EditProperties() {
    return OpenElementSheet(this, "Batch Controller", "BatchController", [this](CParameterSheetBuilder& b) {
        b.SetDimension1(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension2(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetParameter1(0, "Area No", &m_nAreaNo);
        b.SetParameter2(0, "线路编号", &m_nRouteNo);
    });
}

void CPradolBatchController::AddJob(std::unique_ptr<CMessage> message) {
    if (message) m_JobList.push_back(std::move(message));
}

BOOL CPradolBatchController::Reset() {
    CPradolController::Reset();
    ForceFinishOnSorters();
    return 1;
}

// ---- Links ----------------------------------------------------------------------------------------

std::vector<CGLShootShiwake*> CPradolBatchController::LinkedSorters() {
    return LinkedElementsOf<CGLShootShiwake>(m_mapNamed2);
}

std::vector<CPradolBatchController*> CPradolBatchController::LinkedBatchControllers() {
    std::vector<CPradolBatchController*> controllers = LinkedElementsOf<CPradolBatchController>(m_mapNamed2);
    std::erase(controllers, this);
    return controllers;
}

CGLMasterBatchController* CPradolBatchController::Master() {
    return DynamicDownCast<CGLMasterBatchController>(m_pMaster);
}

// The two pointers are cleared first so that a partner no longer in the map is not kept. With
// several picking or shipping controllers linked, the last one visited wins, whereas each linked
// sorter gets this controller as its master. A link to another batch controller alone does not
// count as a connection.
BOOL CPradolBatchController::ConnectDevices() {
    m_pPickingController = nullptr;
    m_pShippingController = nullptr;
    bool sorterLinked = false;
    ForEachLinkedElement(m_mapNamed2, [this, &sorterLinked](CGLElement* element) {
        if (auto* picking = DynamicDownCast<CPradolPickingController2>(element)) {
            m_pPickingController = picking;
            picking->SetBatchController(this);
        } else if (auto* sorter = DynamicDownCast<CGLShootShiwake>(element)) {
            sorter->SetMaster(this);
            sorter->ResolveLinks();
            sorterLinked = true;
        } else if (auto* shipping = DynamicDownCast<CGLShippingController2>(element)) {
            m_pShippingController = shipping;
        }
    });
    if (m_pPickingController || m_pShippingController || sorterLinked) return TRUE;
    if (m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this,
                                     LogTextError("ピッキングコントローラ２ または 出荷コントローラ または "
                                                  "シュート仕分コントローラ が接続されていません"));
    return FALSE;
}

bool CPradolBatchController::ForgetDevice(CGLElement* element) {
    if (!element || element == this) return false;
    // The map entry has to go first, because LinkedSorters below reads the same map and would
    // otherwise find the departing sorter again. The |= form keeps evaluating, so a partner held
    // in several places is dropped from each of them.
    bool held = RemoveFromNameMap(element, m_mapNamed2) != 0;
    held |= ForgetLink(m_pMaster, element);
    held |= ForgetLink(m_pPickingController, element);
    held |= ForgetLink(m_pShippingController, element);
    if (element == m_pSorter) {
        // Another linked sorter, if any, is followed from now on.
        const std::vector<CGLShootShiwake*> sorters = LinkedSorters();
        // The last sorter is taken, as in InitializeFromFiles. With none left the count becomes 0,
        // and RunBatch then goes by the picking flag instead of the shoot count.
        m_pSorter = sorters.empty() ? nullptr : sorters.back();
        m_nSorterCount = int(sorters.size());
        held = true;
    }
    if (held) WakeUp();
    return held;
}

void CPradolBatchController::RemoveReference(CGLElement* element) {
    ForgetDevice(element);
    CPradolController::RemoveReference(element);
}

// ---- Initialisation and batches -------------------------------------------------------------------

BOOL CPradolBatchController::InitializeFromFiles(CPradolController* master) {
    // Brings the controller back from the sleep it enters without a master or after the last
    // batch. The clock restarts at zero here and nowhere else, so later start times count from
    // this call and not from the previous batch.
    WakeUp();
    m_pMaster = master;
    m_sWorkingBatch = "";
    m_fElapsed = 0.0f;
    m_bGo = 1;
    m_nReserved = 0;
    m_nBatchState = kIdle;
    m_nSorterCount = 0;
    m_bFinishLogged = 0;
    SetColor1(0.8f, 0.8f, 0.0f);
    if (!ConnectDevices()) return FALSE;
    std::vector<CString> entries;
    if (!ReadPradolBatchDataList(GetBatchData(), entries, m_pDocument, this) || entries.size() <= 5) return FALSE;
    CStringArray files;
    for (const CString& entry : entries) files.Add(entry);
    m_pSorter = nullptr;
    for (CGLShootShiwake* sorter : LinkedSorters()) {
        ++m_nSorterCount;
        sorter->SetCurrentBatch(m_sCurrentBatch);
        if (!sorter->StartBatch(files)) return FALSE;
        // The last sorter started stands for all of them: StartBatch and RunBatch read the stage
        // style from it alone, so linked sorters are expected to share one style.
        m_pSorter = sorter;
    }
    if (m_pShippingController && !m_pShippingController->InitializeFromFiles(this)) return FALSE;
    return TRUE;
}

// Chooses what RunBatch counts down. Without sorters the count is 0 and the picking flag decides.
// For the KVT style it is the number of sorters, say 3, but the first OnChuteFinished sets it to
// 0. For a shooter with a positive shoot number it stays at the distinct count, say 12, and falls
// by one per finished chute, with 12 answers then awaited after FINISH_BATCH. A shooter numbered
// below 1 awaits a single answer.
void CPradolBatchController::StartBatch(const CString& batch, int startTime) {
    WakeUp();
    m_sCurrentBatch = batch;
    m_nStartTime = startTime;
    m_nShootCount = TheTabDataFile().GetDistinctCount(batch);
    if (m_nSorterCount < 1) {
        m_nShootCount = m_nSorterCount;
    } else if (m_pSorter && m_pSorter->GetStageStyle() == CGLShootShiwake::kForKvt) {
        m_bFinishSent = 0;
        m_nShootCount = m_nSorterCount;
    } else if (m_pSorter && m_pSorter->GetStageStyle() == CGLShootShiwake::kForShooter) {
        if (m_pSorter->GetShootNo() < 1) {
            m_nShootCount = m_pSorter->GetPhasePerBatch() < 1 ? 0 : m_nSorterCount;
            m_nPendingSorters = 1;
        } else {
            m_nPendingSorters = m_nShootCount;
        }
        m_bFinishSent = 0;
    }
    for (CGLShootShiwake* sorter : LinkedSorters())
        if (sorter->GetBatchText() != batch) sorter->SetCurrentBatch(batch);
}

void CPradolBatchController::EndAllBatches() {
    WakeUp();
    m_nBatchState = kAllEnded;
    m_sCurrentBatch = "";
    m_sWorkingBatch = "";
}

// A null sorter also ends the count at once. Otherwise a numbered sorter lowers it by one, so 3
// becomes 2 and the batch goes on.
void CPradolBatchController::OnChuteFinished(CGLShootShiwake* sorter) {
    WakeUp();
    if (!sorter || sorter->GetStageStyle() == CGLShootShiwake::kForKvt || sorter->GetShootNo() <= 0) m_nShootCount = 0;
    else --m_nShootCount;
}

// Batches are compared by leading number, so 10 ranks above 9, which a text comparison would
// reverse. For area 1, with area 2 at batch 7 and area 3 at batch 5, the answer is 7. On a tie the
// first one found stays.
CString CPradolBatchController::GetReferenceBatch() {
    CString reference;
    bool found = false;
    for (CPradolBatchController* other : LinkedBatchControllers()) {
        const CString batch = other->GetCurrentBatch();
        if (other->GetAreaNo() <= m_nAreaNo || batch.IsEmpty()) continue;
        if (!found || ReadLeadingNumber(batch) > ReadLeadingNumber(reference)) reference = batch;
        found = true;
    }
    return found ? reference : m_sCurrentBatch;
}

// The mirror of GetReferenceBatch: with areas 1 and 2 at batches 9 and 8, area 3 gets 8. The found
// flag makes the first candidate count without being compared with the still empty result.
CString CPradolBatchController::GetUpstreamBatch() {
    CString upstream;
    bool found = false;
    for (CPradolBatchController* other : LinkedBatchControllers()) {
        const CString batch = other->GetCurrentBatch();
        if (other->GetAreaNo() >= m_nAreaNo || batch.IsEmpty()) continue;
        if (!found || ReadLeadingNumber(batch) < ReadLeadingNumber(upstream)) upstream = batch;
        found = true;
    }
    return found ? upstream : m_sCurrentBatch;
}

CString CPradolBatchController::GetBarDestination(const CString& area, const CString& store) {
    for (CGLShootShiwake* sorter : LinkedSorters())
        if (sorter->GetShootNo() == sorter->FindShooterNo(m_sCurrentBatch, area))
            return sorter->FindChuteLocation(m_sCurrentBatch, area, store);
    return CString();
}

void CPradolBatchController::ClearSorterBatches() {
    for (CGLShootShiwake* sorter : LinkedSorters()) sorter->SetCurrentBatch("");
}

void CPradolBatchController::FinishBatchOnSorters() {
    for (CGLShootShiwake* sorter : LinkedSorters()) {
        // A new message is made for each sorter because AddJob takes ownership of the one it is
        // given.
        std::unique_ptr<CMessage> message = CreateMessage("FINISH_BATCH");
        message->SetString("NextBatch", m_sCurrentBatch);
        sorter->AddJob(std::move(message));
    }
}

void CPradolBatchController::ForceFinishOnSorters() {
    for (CGLShootShiwake* sorter : LinkedSorters()) sorter->AddJob(CreateMessage("FINISH_BATCH_FORCE"));
}

// ---- Step -----------------------------------------------------------------------------------------

BOOL CPradolBatchController::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CPradolController::UpdateStep(dt, logFlag, source)) return 0;
    if (!m_pMaster) {
        // Only a master's initialisation gives the controller a batch to start.
        FallAsleep();
        return 1;
    }
    m_fElapsed += dt;
    switch (m_nBatchState) {
    case kIdle:
        m_nBatchState = kWaitForStart;
        [[fallthrough]];
    case kWaitForStart:
        // m_nStartTime is a point on the m_fElapsed clock: at 95 seconds, a start time of 120
        // means 25 more to wait. m_bGo holds back the next batch until RunBatch has closed the
        // previous one.
        if (float(m_nStartTime) > m_fElapsed || !m_bGo) break;
        m_bGo = 0;
        // The copy is fixed here because m_sCurrentBatch can be replaced while this batch is still
        // running.
        m_sWorkingBatch = m_sCurrentBatch;
        m_nBatchState = kStart;
        [[fallthrough]];
    case kStart:
        if (m_pDocument && m_pDocument->WantsEvent(EVENT_DEVICE_DATA))
            m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_DEVICE_DATA, this,
                                         FormatString(" Area = %d Batch = %s Start. ShootCount %d", m_nAreaNo,
                                                      m_sCurrentBatch.c_str(), m_nShootCount));
        if (m_pPickingController) m_pPickingController->SetShiwakeCode2(m_sWorkingBatch);
        if (m_pShippingController) m_pShippingController->SetBatch(m_sWorkingBatch);
        // Without this reset, a flag left at 1 from earlier would let a batch without sorters pass
        // as finished in the very step that starts it, since control falls through to RunBatch.
        m_bPickingDone = 0;
        m_nBatchState = kRunning;
        [[fallthrough]];
    case kRunning:
        RunBatch();
        break;
    case kAllEnded:
        SetColor1(0.25f, 0.25f, 0.25f);
        FallAsleep();
        break;
    default:
        break;
    }
    return 1;
}

CString CPradolBatchController::MasterBatchOfArea() {
    CGLMasterBatchController* master = Master();
    return master ? master->GetAreaMinBatch(m_nAreaNo) : CString();
}

void CPradolBatchController::LogFinish() {
    if (m_pDocument && m_pDocument->WantsEvent(EVENT_SYSTEM_MSG))
        m_pDocument->LogElementEvent(EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG, this,
                                     " Batch " + m_sWorkingBatch + " Finished. ");
}

void CPradolBatchController::ReportAreaFinished(bool logOnce) {
    if (!logOnce) {
        LogFinish();
    } else if (!m_bFinishLogged) {
        LogFinish();
        m_bFinishLogged = 1;
    }
    // The state is set before the master is called because the master may answer with
    // EndAllBatches. In the other order kIdle would overwrite kAllEnded and the controller would
    // wait for a batch again.
    m_nBatchState = kIdle;
    if (CGLMasterBatchController* master = Master()) master->OnAreaFinished(this);
}

void CPradolBatchController::RunBatch() {
    // With the reference at batch 3 and the working batch at 5 the flag is 0; at 5 or above it is
    // 1.
    m_bReleased = ReadLeadingNumber(GetReferenceBatch()) < ReadLeadingNumber(m_sWorkingBatch) ? 0 : 1;
    const bool sorters = m_nSorterCount > 0 && m_pSorter;
    const int remaining = sorters ? m_nShootCount : (m_bPickingDone ? 0 : 1);
    if (remaining > 0) return;
    if (sorters && m_pSorter->GetStageStyle() == CGLShootShiwake::kForShooter) {
        // Shooter sorters finish in two phases. The first pass sends FINISH_BATCH once, guarded by
        // m_bFinishSent, and later steps wait until DecrementPendingSorters has brought the
        // answers down to 0. If the master's batch for the area still differs, the state stays
        // kRunning and the test is repeated at the next step.
        if (!m_bFinishSent) {
            m_bFinishSent = 1;
            FinishBatchOnSorters();
            return;
        }
        if (m_nPendingSorters != 0) return;
        m_bGo = 1;
        if (MasterBatchOfArea() == m_sWorkingBatch) ReportAreaFinished(false);
        return;
    }
    // Picking alone, or sorters working for the KVT sorter.
    if (MasterBatchOfArea() != m_sWorkingBatch) return;
    ReportAreaFinished(true);
    // The report comes before the messages, so NextBatch carries whatever batch the master has set
    // during that call. If it ended all batches instead, the sorters' batch texts are cleared
    // first.
    if (sorters && m_nBatchState == kAllEnded) ClearSorterBatches();
    FinishBatchOnSorters();
    m_bGo = 1;
    m_bFinishLogged = 0;
}
