/*
 * Makes pallets while a run advances and hands them to the next device. A step passes through the
 * gates first (batch, order, count, time window, file record or band), then adds to the
 * accumulated time, and once a pallet is due it builds or reuses one pending pallet and offers it
 * downstream. Only after the device takes the pallet are its boxes, record data, batch ID and
 * order line applied and the pallet added to the document. A batch file fills either the ID queue
 * or the generation file settings that those steps read. A source with nothing but a plain
 * interval sleeps between pallets, so code that touches its state calls WakeUp first to bring the
 * accumulated time up to date.
 */
#include "devices/loads/sources/GLPalletSource.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>

#include "core/log/EventLog.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/TextHelpers.h"
#include "core/ConnectElements.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/ElementUtil.h"
#include "core/RandomValues.h"
#include "core/Vect3f.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLPalletIDManager.h"
#include "devices/loads/sources/GLPalletOfBaraSource.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/RecordLayout.h"
#include "fw/RecordExtras.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "gfx/BoxPrimitives.h"
#include "logic/batch/BatchFileNames.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "logic/picking/PickingColumnMap.h"
#include "logic/picking/PickingPatternInfo.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderSection.h"

KX_IMPLEMENT_SERIAL(CGLPalletSource, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLPalletSource::CGLPalletSource() { CGLPalletSource::Init(); }

// The pending pallet has not been added to the document yet, so the source must delete it itself.
// The member is cleared before the deletion, so nothing called on the way can find a half-deleted
// pallet through it.
CGLPalletSource::~CGLPalletSource() {
    fw::ForgetRecordExtras(this);
    CGLElement* pending = m_pPendingLoad;
    m_pPendingLoad = nullptr;
    if (pending) DeleteElementObject(m_pDocument, pending);
    delete m_pPickingPattern;
    DeleteOrderRecords();
}

// Runs from the constructor and again when a file without the document header is loaded. It sets
// plain fields only: the pending pallet, the picking pattern, the order lines and the ID lists
// keep whatever they hold.
int CGLPalletSource::Init() {
    WakeUp();
    m_nSpare1 = 4;
    m_fLoadAlpha = 1.0f;
    m_strBatchProcessID = "";
    m_nSpare5 = m_nSpare6 = 0;
    m_nBatchMode = 0;
    m_strJobArea = m_strWorkType = "";
    m_bBatchOperatorLinked = 0;
    m_fBatchStartTime = 0;
    m_nMaxLoadCount = 0;
    m_bLimit = 0;
    m_nSourceVersion = kCurrentVersion;
    m_nSpare3 = 60;
    m_fElapsed = 0;
    m_fPartInterval = 1.0f;
    m_fPalletHeight = m_fPalletLength = m_fPalletWidth = 1.0f;
    m_fPalletColor[0] = 0.4f, m_fPalletColor[1] = 0.8f, m_fPalletColor[2] = 0.3f;
    m_fPalletColor2[0] = m_fPalletColor2[1] = m_fPalletColor2[2] = 0.8f;
    m_bRandomInterval = 0;
    m_fRandomMaxInterval = 2.0f, m_fRandomMinInterval = 0.5f;
    m_bEndTime = 0, m_fEndTime = 0, m_bStartTime = 0, m_fStartTime = 0, m_fSpare4 = 0;
    m_nLimitCount = 0, m_bLimitCount = 0, m_nGeneratedCount = 0;
    m_bUseDistributionFile = m_bUseGenerationFile = m_bUseBarcodeFile = 0;
    m_files.ResetFileNames();
    for (int& column : m_files.m_bGenColumn) column = 1;
    m_files.m_bBarcodeRGB = 0;
    m_nLoadCount = 0;
    m_fLoadBoxLength = 0.3f, m_fLoadBoxWidth = 0.3f, m_fLoadBoxHeight = 0.2f;
    m_files.m_nRecLoadCount = m_nLoadCount;
    m_nAddFailureTimeMode = 0;
    m_fGapX = 0.02f, m_fGapY = 0.0f, m_fGapZ = 0.02f;
    m_strBarcode = "barcode001";  // every pallet carries it unless an ID manager or a record gives one
    // These are the size and colour the source itself is drawn with; the m_fPallet fields describe
    // the pallets it makes.
    m_fLength = m_fWidth = m_fHeight = 1.0f;
    m_fColor1R = m_fPalletColor[0], m_fColor1G = m_fPalletColor[1], m_fColor1B = m_fPalletColor[2];
    m_fSpare2 = 0.07f * m_fPalletHeight;
    UpdateHalfSizes();
    m_fVolume = m_fPalletLength * m_fPalletWidth * m_fPalletHeight;
    // Ctrl held while the source is made keeps the built-in defaults.
    if (!GetUiHost().IsCtrlHeld()) CGLPalletSource::SyncDefaultParameters(0);
    return 0;
}

// For the initial 1.0 by 1.0 by 1.0 pallet each draw value becomes 0.5.
void CGLPalletSource::UpdateHalfSizes() {
    SetDrawValue1(m_fPalletHeight / 2.0f);
    SetDrawValue2(m_fPalletLength / 2.0f);
    SetDrawValue3(m_fPalletWidth / 2.0f);
}

void CGLPalletSource::DeleteOrderRecords() {
    for (CObject* o : m_OrderRecords) delete o;
    m_OrderRecords.RemoveAll();
}

// Returns the source to the start of a run: no pending pallet, closed files, zero count and time,
// no batches, pattern or order lines. Settings stay, and so do the ID queue and the switches a
// batch has set.
BOOL CGLPalletSource::Reset() {
    WakeUp();
    CGLElement* pending = m_pPendingLoad;
    m_pPendingLoad = nullptr;
    if (pending) DeleteElementObject(m_pDocument, pending);
    m_files.CloseFiles();
    m_nGeneratedCount = 0;
    m_fElapsed = 0;
    m_strCurrentBatch = "";
    m_QueuedBatches.RemoveAll();
    SetPickingPattern(nullptr);
    DeleteOrderRecords();
    return 1;
}

void CGLPalletSource::SetPickingPattern(CPickingPatternInfo* pattern) {
    WakeUp();
    // Setting the pattern already held must do nothing; otherwise the delete below would free the
    // object that is then kept.
    if (pattern == m_pPickingPattern) return;
    delete m_pPickingPattern;
    m_pPickingPattern = pattern;
}

void CGLPalletSource::AddControlLink2(CString name, CGLElement* element) {
    CGLElement::AddControlLink2(name, element);
    if (name == "ControlConnect2" && element && element->IsKindOf(RUNTIME_CLASS(CGLBatchOperator))) {
        m_bBatchOperatorLinked = 1;
        // A negative start time means that no batch is under way. In batch mode 0 it holds
        // UpdateStep back until ParseCommandCode puts the current run second here.
        m_fBatchStartTime = -1.0f;
    }
}

void CGLPalletSource::RecycleUsedIDs() {
    while (!m_UsedIDs.IsEmpty()) m_IDQueue.AddTail(m_UsedIDs.RemoveHead());
}

void CGLPalletSource::DrawRandomInterval() {
    m_fPartInterval = float(RandomInRange(m_fRandomMaxInterval, m_fRandomMinInterval));
}

int CGLPalletSource::RunSeconds() const { return CLoadGenerationFiles::ElapsedRunSeconds(m_pDocument); }

// ---- Making pallets ------------------------------------------------------------------------------

CGLPallet* CGLPalletSource::MakePallet(bool withIdAndAlpha) {
    // The pallet comes back without being added to the document, so until that happens the caller
    // is responsible for it. Without a document it gets the bare prefix as its name and the number
    // 0.
    CString name;
    int number = m_pDocument ? m_pDocument->MakeUniqueName("PALLET_", name) : 0;
    if (!m_pDocument) name = "PALLET_";
    // Its limit switch, size, colours and form are set just below.
    auto* pallet = new CGLPallet(0.0f, 0.0f, 0.0f, name, number, m_pDocument, this, CGLPallet::SizedByMaker{});
    // The pallet is a plain CGLPallet made just here: its setters are called as its class has them,
    // without looking each one up in its (cold) table of overrides.
    CGLPallet& p = *pallet;
    p.CGLPallet::SetLimit(m_nMaxLoadCount);
    p.CGLPallet::SetDimensions(m_fPalletLength, m_fPalletWidth, m_fPalletHeight);
    p.CGLPallet::SetColor1(m_fPalletColor[0], m_fPalletColor[1], m_fPalletColor[2]);
    p.CGLPallet::SetColor2(m_fPalletColor2[0], m_fPalletColor2[1], m_fPalletColor2[2]);
    p.CGLPallet::SetLimited(m_bLimit);
    p.CGLPallet::SetDocument(m_pDocument);
    p.CGLPallet::SetStatusValue(0);
    p.CGLPallet::SetDestination(m_strDestination);
    p.CGLPallet::SetForm(m_nForm);
    p.CGLPallet::SetBarcode(m_strBarcode);
    p.CGLPallet::SetXGap(m_fGapX);
    p.CGLPallet::SetYGap(m_fGapY);
    p.CGLPallet::SetZGap(m_fGapZ);
    p.CGLPallet::SetVolume(m_fVolume);
    // The ID comes after SetBarcode above, so that an ID manager's barcode replaces the default
    // one and not the other way round.
    if (withIdAndAlpha) {
        SetLoadTransparency(pallet, m_fLoadAlpha);
        AssignPalletId(this, pallet);
    }
    return pallet;
}

// Unlike a pallet made by a step, this one goes into the document at once, gets no boxes, no
// managed ID and no transparency, and does not raise the generated count.
CGLElement* CGLPalletSource::CreateCartLoad() {
    CGLPallet* pallet = MakePallet(false);
    if (m_pDocument) m_pDocument->AddElement(pallet, 0);
    return pallet;
}

// The sizes run length, height, width here, not length, width, height; all three are floats, so a
// swapped call would still compile. The colour is passed on only when the barcode file is set to
// carry RGB values.
void CGLPalletSource::LoadPalletWithSizedBoxes(CGLPallet* pallet, int count, const CString& barcode, float length,
                                               float height, float width, float red, float green, float blue) {
    const float color[3] = {red, green, blue};
    PutBoxesOnPallet(pallet, count, barcode, length, height, width, m_files.m_bBarcodeRGB ? color : nullptr);
}

// The plain load-count boxes keep the colour the document gives a new box.
void CGLPalletSource::LoadPalletWithBoxes(CGLPallet* pallet, int count, const CString& barcode) {
    PutBoxesOnPallet(pallet, count, barcode, m_fLoadBoxLength, m_fLoadBoxHeight, m_fLoadBoxWidth, nullptr);
}

void CGLPalletSource::PutBoxesOnPallet(CGLPallet* pallet, int count, const CString& barcode, float length, float height,
                                       float width, const float* color) {
    if (!m_pDocument) return;
    // Caps the count at kMaxPalletLoadCount. A zero or negative count runs the loop no times and
    // leaves the pallet empty.
    const int boxes = int(std::min<int64_t>(count, kMaxPalletLoadCount));
    for (int i = 0; i < boxes; ++i) {
        CGLElement* box = m_pDocument->CreateBox();
        box->SetLength(length);
        box->SetWidth(width);
        box->SetHeight(height);
        box->SetBarcode(barcode);
        if (color) {
            box->SetColor1Red(color[0]);
            box->SetColor1Green(color[1]);
            box->SetColor1Blue(color[2]);
        }
        pallet->AcceptLoad(box);
    }
}

// Moves the generation record in hand onto a pallet the next device has just taken. Bank, bay and
// level are set whatever the column switches say; barcode and destination only when their column
// is on, so otherwise the values from MakePallet stay.
void CGLPalletSource::ApplyGenerationRecord(CGLPallet* pallet) {
    const int* col = m_files.m_bGenColumn;
    pallet->SetBank(m_files.m_nRecBank);
    pallet->SetBay(m_files.m_nRecBay);
    pallet->SetLevel(m_files.m_nRecLevel);
    if (col[CLoadGenerationFiles::COL_BARCODE]) pallet->SetBarcode(m_files.m_strRecBarcode);
    if (col[CLoadGenerationFiles::COL_DESTINATION]) pallet->SetDestination(m_files.m_strRecDestination);
    CString loadBarcode = col[CLoadGenerationFiles::COL_LOAD_BARCODE] ? m_files.m_strRecLoadBarcode : CString("UNKNOWN");
    // Without a load count column the source's own count applies and the barcode file is not
    // consulted, even when it is switched on.
    if (!col[CLoadGenerationFiles::COL_LOAD_COUNT]) {
        LoadPalletWithBoxes(pallet, m_nLoadCount, loadBarcode);
    } else if (m_bUseBarcodeFile) {
        // Without a line for the barcode the boxes keep the source's box size.
        float length = m_fLoadBoxLength, height = m_fLoadBoxHeight, width = m_fLoadBoxWidth;
        float red = m_fColor1R, green = m_fColor1G, blue = m_fColor1B;
        // The sizes and colours go in holding the source's own values as fallbacks, and the call
        // below uses whatever they hold afterwards.
        m_files.LookupBarcodeRecord(this, loadBarcode, length, height, width, red, green, blue);
        LoadPalletWithSizedBoxes(pallet, m_files.m_nRecLoadCount, loadBarcode, length, height, width, red, green, blue);
    } else {
        LoadPalletWithBoxes(pallet, m_files.m_nRecLoadCount, loadBarcode);
    }
}

// ---- Generation step -----------------------------------------------------------------------------

BOOL CGLPalletSource::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // Answers 0 when the step is held back by a gate or by lack of room, and 1 when it ran
    // through, whether or not a pallet left.
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    const bool batchIds = m_nBatchMode == 1 || m_nBatchMode == 2;
    if (m_bBatchOperatorLinked) {
        if (m_fBatchStartTime < 0 && m_nBatchMode == 0) return 0;
        // In modes 1 and 2 each pallet needs an ID from the batch, so an empty queue stops
        // generation. Like the other gates above the time sum, this return adds nothing to
        // m_fElapsed: a source kept waiting here builds up no backlog.
        if (m_IDQueue.IsEmpty() && batchIds) return 0;
    }
    const bool orderLinked = HasLinkedElementOfClass(this, RUNTIME_CLASS(CGLOrderScheduler), "ControlConnect1");
    if (orderLinked && m_OrderRecords.IsEmpty()) return 0;

    // This call can also read the next file record or band, or mark the batch as ended, so it must
    // run once per step and before the band interval is used below.
    if (!PassesGenerationGates(true)) return 0;

    const bool D = m_bUseDistributionFile != 0;
    const bool G = m_bUseGenerationFile != 0;
    const bool T = G && m_files.m_bGenColumn[CLoadGenerationFiles::COL_TIME] != 0;  // counts only with the file
    const bool timedFile = G && T;
    m_fElapsed += dt;
    // Since T implies G, this comes down to: the plain interval applies with neither a
    // distribution file nor a time column, the band interval with a distribution file but no time
    // column. With a time column neither applies, and the pallet is due as soon as the gates have
    // let the record's time pass.
    const bool byInterval = (!D && !G) || (G && !T && !D);
    const bool byBand = (D && !G) || (G && !T && D);
    bool due = false;
    // The comparison is strict. With an interval of 1.0 and steps of 0.25 from zero, the sum of
    // 1.0 is not yet due; the fifth step reaches 1.25 and is.
    if (byInterval) due = m_fElapsed > m_fPartInterval;
    else if (byBand) due = m_fElapsed > m_files.m_fBandInterval;
    else due = timedFile;
    if (!due) {
        SleepUntilDue(dt, source, orderLinked);
        return 1;
    }
    if (!m_pNextDevice) return 1;

    // A due source has slept since its last pallet: the fields that making and handing over the
    // next one read lie on lines of their own, asked for together here rather than one after
    // another as they are read.
    __builtin_prefetch(&m_strBarcode);
    __builtin_prefetch(&m_strDestination);
    __builtin_prefetch(&m_fRandomMaxInterval);
    __builtin_prefetch(&m_fPalletLength);
    __builtin_prefetch(&m_files.m_bGenRecordReady);
    // The pallet is made once and kept through every refusal, so waiting for room uses up no
    // further names or IDs.
    if (!m_pPendingLoad) m_pPendingLoad = MakePallet(true);
    if (m_pNextDevice->GetEntrySpace(this, m_pPendingLoad) < m_fPalletLength) {
        // In mode 1 a blocked step gives its time back, so the sum stands still while there is no
        // room. In other modes it grows: with interval 1.0 and step 0.25, eight blocked steps take
        // it from 1.0 to 3.0, and the pallets held up then follow on consecutive steps once there
        // is room.
        if (m_nAddFailureTimeMode == 1) m_fElapsed -= dt;
        return 0;
    }
    CGLPallet* pallet = m_pPendingLoad;
    // A refusal here differs from the lack of room above: the pallet stays pending, but the
    // interval is still worked off below, so an interval-timed source offers it again only when
    // the next interval has passed.
    const bool taken = m_pNextDevice->AcceptLoad(pallet) != 0;
    if (taken) {
        m_pPendingLoad = nullptr;
        if (G) ApplyGenerationRecord(pallet);
        else if (m_nLoadCount > 0) LoadPalletWithBoxes(pallet, m_nLoadCount, "UNKOWN");
        if (m_pDocument) m_pDocument->AddElement(pallet, 0);
        ++m_nGeneratedCount;
        // Comes after the generation record has been applied, so the batch ID wins over a barcode
        // from the file.
        if (m_bBatchOperatorLinked && !m_IDQueue.IsEmpty() && batchIds) {
            CString id = m_IDQueue.RemoveHead();
            // With the repeat flag at 1, used IDs are set aside and return once the queue runs
            // dry: IDs A and B give pallets A, B, A, B and so on. Otherwise the queue empties and
            // the check at the top of the step stops the source.
            if (m_pPickingPattern && m_pPickingPattern->GetRepeatFlag() == 1) {
                m_UsedIDs.AddTail(id);
                if (m_IDQueue.IsEmpty()) RecycleUsedIDs();
            }
            pallet->SetBarcode(id);
        }
        if (orderLinked && !m_OrderRecords.IsEmpty())
            CGLPalletOfBaraSource::ApplyNextOrderLine(pallet, m_OrderRecords, this);
        // The generation record belongs to the pallet that took it; a refused pallet keeps it.
        m_files.m_bGenRecordReady = 0;
    }
    // The interval just passed has to be taken off before a new random one is drawn, and the sleep
    // has to be worked out last, from the new interval and the remaining time.
    WorkOffInterval();
    if (m_bRandomInterval) DrawRandomInterval();
    SleepUntilDue(dt, source, orderLinked);
    return 1;
}

void CGLPalletSource::SleepUntilDue(float dt, CGLElement* source, bool orderLinked) {
    // Waking replays only the addition of time. A source with any other condition to check on each
    // step, such as a file, a batch, an order, a count or a time window, therefore has to stay
    // awake.
    if (source || orderLinked || m_bBatchOperatorLinked || m_bUseDistributionFile || m_bUseGenerationFile) return;
    if (m_bLimitCount || m_bStartTime || m_fEndTime != 0.0f) return;
    // Due in the next sub-step already (or now): nothing to skip.
    if (const long long idle = m_sleepSum.SleepUntilPast(m_fElapsed, m_fPartInterval, dt)) FallAsleep(idle);
}

void CGLPalletSource::CatchUpIdleSteps(float dt, long long passes) { m_fElapsed = m_sleepSum.Add(m_fElapsed, dt, passes); }

// Besides testing, this fetches the next generation record or band when none is in hand. A file
// that times the pallets itself, by bands or by a time column, overrides both the count limit and
// the time window.
bool CGLPalletSource::PassesGenerationGates(bool batchRun) {
    const bool D = m_bUseDistributionFile != 0;
    const bool G = m_bUseGenerationFile != 0;
    const bool T = G && m_files.m_bGenColumn[CLoadGenerationFiles::COL_TIME] != 0;  // counts only with the file
    const bool timedFile = G && T;
    if (m_bLimitCount && m_nGeneratedCount >= m_nLimitCount && !D && !timedFile) return false;
    if ((m_bStartTime || m_fEndTime != 0.0f) && !D && !timedFile) {
        const int t = RunSeconds();
        // The run time is in whole seconds, the start is included and the end is not: with start
        // 10 and end 20, pallets may leave in seconds 10 to 19.
        if (m_bStartTime && float(t) < m_fStartTime) return false;
        if (m_bEndTime && float(t) >= m_fEndTime) return false;
    }
    if (G) {
        // A record stays in hand until a pallet has taken it, so a blocked source does not skip
        // lines of the file.
        if (!m_files.m_bGenRecordReady) m_files.ReadNextGenerationRecord(this);
        if (!m_files.m_bGenRecordReady) {
            // The negative start time makes UpdateStep hold a linked source in batch mode 0 until
            // the next batch starts.
            if (batchRun) m_fBatchStartTime = -1.0f;
            return false;
        }
        float t = float(RunSeconds());
        // Times in a batch's file count from the start of that batch: started at second 100, a
        // record with time 30 passes from second 130 on.
        if (batchRun && m_bBatchOperatorLinked) t -= m_fBatchStartTime;
        if (T && t < m_files.m_fRecTime) return false;
    }
    if (D && !timedFile) {
        if (!m_files.m_bBandReady) m_files.ReadNextDistributionBand(this, m_fElapsed);
        if (!m_files.m_bBandReady) return false;
        const float t = float(RunSeconds());
        if (t < m_files.m_fBandStart) return false;
        // The step that finds the band over only fetches the next one and makes no pallet. With
        // bands 0 to 60 and 60 to 120, the first step at second 60 loads the second band and the
        // following step tests it.
        if (t >= m_files.m_fBandEnd) {
            m_files.ReadNextDistributionBand(this, m_fElapsed);
            return false;
        }
    }
    return true;
}

// Takes off one interval instead of setting the sum to zero, so the overshoot counts towards the
// next pallet: 1.25 with an interval of 1.0 leaves 0.25. Pallets timed by a file column leave the
// sum untouched.
void CGLPalletSource::WorkOffInterval() {
    const bool D = m_bUseDistributionFile != 0;
    const bool G = m_bUseGenerationFile != 0;
    const bool T = G && m_files.m_bGenColumn[CLoadGenerationFiles::COL_TIME] != 0;  // counts only with the file
    const bool byInterval = (!D && !G) || (G && !T && !D);
    const bool byBand = (D && !G) || (G && !T && D);
    if (byInterval && m_fElapsed > m_fPartInterval) m_fElapsed -= m_fPartInterval;
    if (byBand && m_fElapsed > m_files.m_fBandInterval) m_fElapsed -= m_files.m_fBandInterval;
}

// ---- Orders --------------------------------------------------------------------------------------

int CGLPalletSource::ReadDataFile(CString orderPath) {
    // The lines are added to those still waiting. UpdateStep uses up one per pallet and, while a
    // scheduler is linked, makes nothing when none are left.
    WakeUp();
    CGLPalletOfBaraSource::ReadOrderLines(this, m_OrderRecords, orderPath);
    return 1;
}

// ---- Batches -------------------------------------------------------------------------------------

void CGLPalletSource::RemoveControlLink2(CGLElement* element) {
    CGLElement::RemoveControlLink2(element);
    if (element && element->IsKindOf(RUNTIME_CLASS(CGLBatchOperator))) m_bBatchOperatorLinked = 0;
}

CGLElement* CGLPalletSource::FindBatchOperator() {
    for (POSITION pos = FindControlLink2("ControlConnect2"); pos;) {
        CGLElement* linked = GetNextControlLinkElement("ControlConnect2", pos);
        if (linked && linked->IsKindOf(RUNTIME_CLASS(CGLBatchOperator))) return linked;
    }
    return nullptr;
}

// Answers 1 only when the batch starts now; 0 covers a name that cannot be parsed, a batch meant
// for another source and one that was queued. The filters come before the queueing, so only
// matching batches wait in the queue.
int CGLPalletSource::ParseCommandCode(CString /*code*/, CString batchPath, CString /*text3*/, CString /*text4*/) {
    WakeUp();
    m_files.ResolvePaths();
    CString folder, fileName, leading, area, workType, processId;
    SplitPath(batchPath, folder, fileName);
    if (!ParseBatchFileTitle(fileName, leading, area, workType, processId)) return 0;
    if (!m_strWorkType.IsEmpty() && m_strWorkType != workType) return 0;
    // An empty job area or "nn" accepts batches of every area; an empty work type or process ID
    // filter likewise lets everything through.
    if (!m_strJobArea.IsEmpty() && m_strJobArea != "nn" && m_strJobArea != area) return 0;
    if (!m_strBatchProcessID.IsEmpty() && m_strBatchProcessID != processId) return 0;
    if (!m_strCurrentBatch.IsEmpty()) {
        m_QueuedBatches.AddTail(batchPath);
        return 0;
    }
    // The column map has to be loaded before the batch file is read, because ReadFile below gets
    // its column from entry 0 in mode 1 and entry 4 in mode 2.
    LoadPickingColumnMap(workType, m_pPickingPattern, m_nColumnMap, m_pDocument);
    m_strCurrentBatch = batchPath;
    if (m_nBatchMode == 1 || m_nBatchMode == 2) {
        m_BatchFile.Clear();
        m_BatchFile.ReadFile(ModelFilePath(m_pDocument, batchPath), m_nColumnMap[m_nBatchMode == 1 ? 0 : 4]);
        // A new batch replaces the IDs of the last one, including those set aside for repetition.
        m_IDQueue.RemoveAll();
        m_UsedIDs.RemoveAll();
        m_IDQueue.AddTail(m_BatchFile.GetKeys());
    } else if (m_nBatchMode == 0) {
        const CString generationFile = folder + "G" + StripBatchFilePrefix(fileName);
        GenerationFileCursor& open = m_files.m_generation;
        if (m_bUseGenerationFile) {
            // Must run while m_strGenerationFile still holds the old name, since the two names are
            // compared. A file that stays the same is left open.
            if (open.m_bOpen && NamesAnotherFile(m_files.m_strGenerationFile, generationFile, m_pDocument)) open.Close();
        } else if (open.m_bOpen) {
            open.Close();
        }
        m_files.m_strGenerationFile = generationFile;
        m_bUseGenerationFile = 1;
        int* col = m_files.m_bGenColumn;
        // Only barcode and time are taken from a batch's generation file. With the load count
        // column off, each pallet gets m_nLoadCount boxes, and their barcode is "UNKNOWN".
        col[CLoadGenerationFiles::COL_BARCODE] = 1;
        col[CLoadGenerationFiles::COL_TIME] = 1;
        col[CLoadGenerationFiles::COL_DESTINATION] = 0;
        col[CLoadGenerationFiles::COL_LOAD_COUNT] = 0;
        col[CLoadGenerationFiles::COL_LOAD_BARCODE] = 0;
        m_fBatchStartTime = float(RunSeconds());
    }
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG, this, " Start " + leading + ".");
    return 1;
}

// Answers 1 when the reported batch is not the current one, and then changes nothing; otherwise 0,
// whether or not another batch follows.
int CGLPalletSource::OnMessageHook(CString batchPath) {
    WakeUp();
    if (batchPath != m_strCurrentBatch) return 1;
    // Has to be empty before ParseCommandCode is called below; with a current batch still set, the
    // next one would go straight back into the queue.
    m_strCurrentBatch = "";
    if (m_QueuedBatches.IsEmpty()) return 0;
    const CString next = m_QueuedBatches.RemoveHead();
    CString folder, fileName, leading, area, workType, processId;
    SplitPath(next, folder, fileName);
    ParseBatchFileTitle(fileName, leading, area, workType, processId);
    if (ParseCommandCode(leading, next, workType, processId) != 1) return 0;
    // The batch got the answer 0 when it was handed over and queued, so the operator is told here
    // that it has started after all.
    if (auto* op = DynamicDownCast<CGLBatchOperator>(FindBatchOperator())) op->OnBatchTaken(next, this);
    return 0;
}

// ---- Positions and drawing -----------------------------------------------------------------------

void CGLPalletSource::UpdateConnectionPoints() { ComputePalletSourcePoints(this, m_position, m_exitPosition); }

// The points follow the placement on the CPU, so a run without drawing sees the same points.
void CGLPalletSource::GetPosition(float* x, float* y, float* z) {
    UpdateConnectionPoints();
    *x = m_position[0], *y = m_position[1], *z = m_position[2];
}

void CGLPalletSource::GetExitPosition(float* x, float* y, float* z) {
    UpdateConnectionPoints();
    *x = m_exitPosition[0], *y = m_exitPosition[1], *z = m_exitPosition[2];
}

void CGLPalletSource::GetCenterPosition(float* x, float* y, float* z) { GetExitPosition(x, y, z); }

void CGLPalletSource::Draw(DrawingView* view, int forced, int solid) {
    const bool drawBody = PushPlacementAndDrawPrologue(this, view, forced, solid) != 0;
    // The mark is taken whether or not the body is drawn, so the points follow a moved source even
    // when it is not visible.
    if (TakeModifiedMark(this)) UpdateConnectionPoints();
    if (drawBody) {
        // Tags what follows with the element's number, which OpenGL selection mode reports on a
        // hit.
        glLoadName(GLuint(m_nNumber));
        glTranslatef(0.0f, 0.1f * m_fPalletHeight, 0.0f);
        SetGLColor(m_fPalletColor[0], m_fPalletColor[1], m_fPalletColor[2]);
        ApplySelectionColor();
        // Four pallets on top of each other, from the source's corner.
        for (int i = 0; i < 4; ++i) {
            glPushMatrix();
            // Spreads the four pallets over the full height: with a height of 1.0 they start at 0,
            // 0.33, 0.67 and 1.0.
            glTranslatef(0.0f, float(i) * m_fHeight / 3.0f, 0.0f);
            DrawPallet(m_fLength, m_fHeight * 0.02f, m_fWidth, m_fHeight * 0.05f, m_fWidth / 30.0f, solid);
            glPopMatrix();
        }
    }
    // Closes the matrix pushed by the prologue, so it stands outside the drawBody test; skipping
    // it would leave the matrix stack one level too deep.
    glPopMatrix();
}

// ---- Record --------------------------------------------------------------------------------------


void CGLPalletSource::Serialize(CArchive& ar) {
    // The same calls read and write, so their order is the file format. New fields go behind a
    // higher version test at the end; moving or removing a call makes existing files unreadable.
    // When storing, the version is kCurrentVersion, so every field up to that version is written.
    WakeUp();
    auto* doc = static_cast<CKorvexDoc*>(ar.m_pDocument);
    const bool storing = ar.IsStoring();
    if (doc && !doc->UsesCurrentMessageLayout()) {
        // Files without the document header: the source's first fields, then the element's record.
        if (!storing) Init();
        RecordInt(ar, m_nSpare3);
        RecordFloat(ar, m_fPartInterval), RecordFloat(ar, m_fElapsed);
        RecordFloat(ar, m_fPalletHeight), RecordFloat(ar, m_fPalletLength), RecordFloat(ar, m_fPalletWidth);
        RecordFloat(ar, m_fPalletColor[2]), RecordFloat(ar, m_fPalletColor[1]), RecordFloat(ar, m_fPalletColor[0]);
        CGLElement::Serialize(ar);
        if (!storing) SetDocument(doc);
        return;
    }
    CGLElement::Serialize(ar);
    int version = kCurrentVersion;
    RecordInt(ar, version);
    // The member takes the current version whatever was read; the tests below go by the local
    // version from the file.
    m_nSourceVersion = kCurrentVersion;
    RecordInt(ar, m_nSpare3);
    RecordFloat(ar, m_fPartInterval), RecordFloat(ar, m_fElapsed);
    RecordFloat(ar, m_fPalletHeight), RecordFloat(ar, m_fPalletLength), RecordFloat(ar, m_fPalletWidth);
    RecordFloat(ar, m_fPalletColor[2]), RecordFloat(ar, m_fPalletColor[1]), RecordFloat(ar, m_fPalletColor[0]);
    if (version >= 2) {
        RecordInt(ar, m_bRandomInterval), RecordFloat(ar, m_fRandomMaxInterval), RecordFloat(ar, m_fRandomMinInterval);
        RecordInt(ar, m_bEndTime), RecordFloat(ar, m_fEndTime), RecordInt(ar, m_nLimitCount), RecordInt(ar, m_bLimitCount);
        RecordInt(ar, m_nGeneratedCount), RecordInt(ar, m_bStartTime), RecordFloat(ar, m_fStartTime), RecordFloat(ar, m_fSpare4);
    }
    int* col = m_files.m_bGenColumn;
    if (version >= 3) {
        m_files.RecordFileNames(ar, m_bUseDistributionFile, m_bUseGenerationFile, version >= 24);
        // The barcode column is recorded here and once more in the loop below. Both entries belong
        // to the format.
        RecordInt(ar, col[CLoadGenerationFiles::COL_BARCODE]);
        RecordInt(ar, m_files.m_bBarcodeRGB);
        for (int i = 0; i < CLoadGenerationFiles::COL_COUNT; ++i) RecordInt(ar, col[i]);
        RecordInt(ar, m_nLoadCount);
        RecordFloat(ar, m_fLoadBoxLength), RecordFloat(ar, m_fLoadBoxWidth), RecordFloat(ar, m_fLoadBoxHeight);
    }
    if (version >= 4) {
        RecordInt(ar, m_files.m_bGenRecordReady), RecordInt(ar, m_files.m_bBandReady);
        RecordFloat(ar, m_files.m_fBandStart), RecordFloat(ar, m_files.m_fBandEnd), RecordFloat(ar, m_files.m_fBandInterval);
        RecordInt(ar, m_files.m_nRecBank), RecordInt(ar, m_files.m_nRecBay), RecordInt(ar, m_files.m_nRecLevel);
        RecordString(ar, m_files.m_strRecBarcode), RecordFloat(ar, m_files.m_fRecTime);
        RecordString(ar, m_files.m_strRecDestination), RecordInt(ar, m_files.m_nRecLoadCount);
        RecordString(ar, m_files.m_strRecLoadBarcode);
        RecordInt(ar, m_files.m_generation.m_nLinesRead), RecordInt(ar, m_files.m_distribution.m_nLinesRead);
    }
    if (!storing) {
        // Checked on loading only, because the counts then come from a file and later decide how
        // many boxes are made.
        CheckRecordCount(m_nLoadCount, kMaxPalletLoadCount, "pallet source load count");
        CheckRecordCount(m_files.m_nRecLoadCount, kMaxPalletLoadCount, "pallet source record load count");
    }
    if (version >= 5) RecordInt(ar, m_bUseBarcodeFile);
    if (version >= 6) RecordInt(ar, m_nAddFailureTimeMode);
    if (version >= 7) RecordInt(ar, m_bLimit);
    if (version >= 8) RecordInt(ar, m_nMaxLoadCount);
    // The second colour is recorded as components 2, 0, 1, unlike the first colour's 2, 1, 0.
    if (version >= 9) RecordFloat(ar, m_fPalletColor2[2]), RecordFloat(ar, m_fPalletColor2[0]), RecordFloat(ar, m_fPalletColor2[1]);
    if (version >= 10) RecordInt(ar, m_bBatchOperatorLinked), RecordFloat(ar, m_fBatchStartTime);
    if (version >= 11) RecordString(ar, m_strJobArea), RecordString(ar, m_strWorkType);
    if (version >= 12) {
        RecordInt(ar, m_nBatchMode);
        m_BatchFile.Serialize(ar);
        SerializeStringList(ar, m_IDQueue);
    }
    if (!storing && version == 13) ++m_nForm;
    if (version >= 15) RecordInt(ar, m_nSpare5), RecordInt(ar, m_nSpare6);
    if (version >= 16) {
        RecordString(ar, m_strCurrentBatch);
        SerializeStringList(ar, m_QueuedBatches);
    }
    if (version >= 17) RecordString(ar, m_strBatchProcessID);
    if (version >= 18) RecordFloat(ar, m_fGapX), RecordFloat(ar, m_fGapY), RecordFloat(ar, m_fGapZ);
    if (version >= 19) RecordFloat(ar, m_fVolume);
    if (version >= 20) {
        // A flag goes ahead of the optional pattern, so that a reader knows whether its record
        // follows. The column map comes after it in either case.
        int present = m_pPickingPattern ? 1 : 0;
        RecordInt(ar, present);
        if (present) {
            if (!m_pPickingPattern) m_pPickingPattern = new CPickingPatternInfo;
            m_pPickingPattern->Serialize(ar);
        }
        for (int& column : m_nColumnMap) RecordInt(ar, column);
    }
    if (version >= 21) RecordFloat(ar, m_fLoadAlpha);
    if (version >= 22) RecordInt(ar, m_nSpare1);
    if (version >= 23) RecordFloat(ar, m_fSpare2);
    // The order lines still waiting are kept beyond the record; earlier saves of this program wrote
    // them after it, as version 25.
    if (version >= kOrderLinesVersion) {
        CGLPalletOfBaraSource::SerializeOrderLines(ar, m_OrderRecords);
    } else {
        // Lines held before loading are dropped first, so a file without any leaves the list
        // empty.
        if (!storing) DeleteOrderRecords();
        fw::ExchangeRecordExtras(ar, this, [this](CArchive& extra) {
            // When saving, an empty list writes nothing; when loading, the lines are read whenever
            // this is called.
            if (extra.IsLoading() || !m_OrderRecords.IsEmpty())
                CGLPalletOfBaraSource::SerializeOrderLines(extra, m_OrderRecords);
        });
    }
    if (!storing) {
        if (doc) SetDocument(doc);
        // Records before version 23 lack this value, so it is derived from the pallet height read
        // above: a height of 2.0 gives 0.14.
        if (version < 23) m_fSpare2 = 0.07f * m_fPalletHeight;
    }
}
